/*
 * Makes a catalogue pair from a CSV file. The file is read whole, MoviesFromCsv fills a
 * ProgramState in memory and collects the problems, and a single problem stops the import before
 * the pair is touched. Only then come the check for existing files, the lock and the writing, in
 * that order. Run-time errors on the way become a message and a problem status.
 */
#include "csv/ImportCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/SortByName.h"
#include "csv/Cp437Text.h"
#include "csv/CsvReader.h"
#include "csv/FileErrors.h"
#include "csv/LockedPair.h"
#include "csv/MovieColumns.h"
#include "csv/ToolStatus.h"
#include "screen/Toolkit.h"

namespace {

std::string KnownColumns() {
  std::string all;
  for (const std::string_view name : ColumnNames)
    all += (all.empty() ? "" : ",") + std::string(name);
  return all;
}

// The field of each column, or problems when the header names no Name, a
// column twice or one the catalogue does not have.
std::vector<int> HeaderFields(const CsvRecord& header, std::vector<ImportProblem>& problems) {
  std::vector<int> fields;
  // Indexed by catalogue field and not by CSV column, so a repeated heading is found wherever it
  // stands.
  bool seen[FieldCount] = {};
  for (const CsvField& heading : header) {
    const int field = ColumnField(heading.text);
    if (field < 0)
      problems.push_back(
          {heading.line, (heading.text.empty() ? std::string("a column without a name")
                                               : "no column is called \"" + heading.text + "\"") +
                             "; the columns are " + KnownColumns()});
    else if (seen[field])
      problems.push_back(
          {heading.line, "the column " + std::string(ColumnNames[field]) + " twice"});
    else
      seen[field] = true;
    // Unknown headings are pushed as -1 too, which keeps positions in step with the CSV columns;
    // the caller drops the list if there is any problem.
    fields.push_back(field);
  }
  // Only said when the headings are otherwise right, since a misspelt Name has already been
  // reported as unknown.
  if (problems.empty() && !seen[0])
    problems.push_back({header.front().line, "no Name column; every movie needs a name"});
  return fields;
}

// Stores one cell in its movie field, or adds a problem and leaves the field as it was; nothing is
// cut to fit.
void TakeField(const CsvField& cell, int field, MovieRec& m, std::vector<ImportProblem>& problems) {
  const std::string column(ColumnNames[field]);
  const Cp437Conversion text = Utf8ToCp437(cell.text);
  if (!text.problem.empty()) {
    problems.push_back({cell.line, column + ": " + text.problem});
    return;
  }
  WithField(m, field, [&](auto& stored) {
    // The length is counted after conversion, one byte a character: an e with an acute accent is
    // two bytes in UTF-8 but takes one here.
    if (text.bytes.size() > stored.MaxLength)
      problems.push_back({cell.line, column + ": " + std::to_string(text.bytes.size()) +
                                         " characters, at most " +
                                         std::to_string(stored.MaxLength) + " fit"});
    else
      stored.assign(text.bytes);
  });
}

// Pipes too, so that an export can be fed straight back.
bool ReadWhole(const std::string& name, std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file);
  // fclose may change errno, and the caller reports the failure through it.
  const int err = errno;
  std::fclose(file);
  errno = err;
  return !failed;
}

}  // namespace

// s must have its Movies allocated beforehand. It is filled, counted and sorted even when row
// problems are returned, so callers must not use it unless the list is empty.
std::vector<ImportProblem> MoviesFromCsv(std::string_view csv, ProgramState& s) {
  const CsvTable table = ReadCsv(csv);
  if (!table.problem.empty()) return {{table.problemLine, table.problem}};
  if (table.records.empty()) return {{1, "no header row"}};
  std::vector<ImportProblem> problems;
  const std::vector<int> fields = HeaderFields(table.records.front(), problems);
  if (!problems.empty()) return problems;
  // Field 0 is Name, and HeaderFields has made sure it is there, so the search finds it.
  const auto nameColumn =
      static_cast<std::size_t>(std::find(fields.begin(), fields.end(), 0) - fields.begin());

  MovieRec beyond;  // where the rows past a full catalogue are looked at
  int movies = 0;
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& row = table.records[r];
    if (row.size() != fields.size()) {
      // Such a row cannot be matched to the columns, so its cells are not looked at and it does
      // not count as a movie.
      problems.push_back({row.front().line, std::to_string(row.size()) +
                                                " fields where the header has " +
                                                std::to_string(fields.size())});
      continue;
    }
    // Tested for equality, so the message comes once, at the first row too many, while later rows
    // still have their cells checked.
    if (++movies == MaxMovies + 1)
      problems.push_back({row.front().line, "more than the " + std::to_string(MaxMovies) +
                                                " movies a catalogue holds"});
    // Slots are numbered from 1, so the first movie goes to Movies[1].
    MovieRec& m = movies <= MaxMovies ? s.Movies[movies] : beyond;
    for (std::size_t c = 0; c < row.size(); ++c) TakeField(row[c], fields[c], m, problems);
    if (row[nameColumn].text.empty())
      problems.push_back({row[nameColumn].line, "Name: empty; every movie needs a name"});
  }
  // Rows past the limit were counted but not stored, so the count is capped to the slots that were
  // filled.
  s.MovieCount = static_cast<std::int16_t>(std::min(movies, int{MaxMovies}));
  SortByName(s, s.MovieCount);
  return problems;
}

int ImportCsv(const std::string& csvFile, const std::string& folder, bool replace,
              std::ostream& out, std::ostream& err) {
  std::string csv;
  if (!ReadWhole(csvFile, csv)) {
    err << ToolName << ": " << csvFile << ": " << std::strerror(errno) << "\n";
    return StatusProblem;
  }
  ProgramState s;
  try {
    AllocateCatalogue(s);
    const std::vector<ImportProblem> problems = MoviesFromCsv(csv, s);
    // Lists every problem before giving up, so that the CSV file can be mended in one go.
    for (const ImportProblem& p : problems)
      err << ToolName << ": " << csvFile << ":" << p.line << ": " << p.what << "\n";
    if (!problems.empty()) return StatusProblem;

    // Either file of the pair is enough to refuse; a lone one is not overwritten without
    // --replace.
    for (const char* name : {RecordsFileName, CountFileName}) {
      const std::string path = CatalogueFilePath(folder, name);
      if (!replace && FileExists(path.c_str())) {
        err << ToolName << ": " << path << " is there already; --replace replaces the pair\n";
        return StatusProblem;
      }
    }
    // Held to the end of the try block, so the lock covers the whole writing of the pair.
    const CatalogueLock lock(folder);
    // A nonzero result is the exit status to return.
    if (const int refused = RefusedLock(lock, err); refused != 0) return refused;
    WriteCatalogue(s, lock, MissingCount::IsMade);
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  out << s.MovieCount << (s.MovieCount == 1 ? " movie" : " movies") << " written to "
      << CatalogueFilePath(folder, RecordsFileName) << " and "
      << CatalogueFilePath(folder, CountFileName) << "\n";
  return StatusDone;
}
