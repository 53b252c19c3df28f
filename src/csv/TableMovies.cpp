/*
 * Turns a table into movies while collecting problems and cuts. The header is settled first:
 * HeaderFields gives each column its field, and a problem there ends the work, as the rows could
 * not be matched to fields. Then TakeField converts and stores each row cell by cell, and a bad
 * cell does not keep the later ones from being checked. A movie whose cell was refused is still
 * listed, so a caller has to look at the problems before using the movies.
 */
#include "csv/TableMovies.h"

#include <algorithm>

#include "catalogue/Catalogue.h"
#include "catalogue/MovieFields.h"
#include "csv/Cp437Text.h"
#include "csv/MovieColumns.h"
#include "csv/ShownBytes.h"

namespace {

constexpr int Ignored = -1;

using Problems = std::vector<ImportProblem>;

// The field a heading stands for as chosen: renamed, skipped, or by its
// own name; -2 when it stands for none.
int ChosenField(const std::string& heading, const ImportChoices& choices) {
  // The order decides when a heading is named more than once: a rename wins over a skip, and a
  // skip over the heading's own name.
  for (const auto& [from, field] : choices.renamed)
    if (SameHeading(from, heading)) return field;
  for (const std::string& skipped : choices.ignored)
    if (SameHeading(skipped, heading)) return Ignored;
  const int field = ColumnField(heading);
  // An unknown heading needs a value apart from Ignored, which is -1 and passes without a problem.
  return field < 0 ? -2 : field;
}

// A choice that names no heading of the table is most likely mistyped.
void CheckChoicesUsed(const CsvRecord& header, const ImportChoices& choices, Problems& problems) {
  const auto inHeader = [&](const std::string& wanted) {
    return std::any_of(header.begin(), header.end(),
                       [&](const CsvField& h) { return SameHeading(h.text, wanted); });
  };
  for (const auto& [from, field] : choices.renamed)
    if (!inHeader(from))
      problems.push_back(
          {header.front().line, "--map: no column is called \"" + ShownBytes(from) + "\""});
  for (const std::string& skipped : choices.ignored)
    if (!inHeader(skipped))
      problems.push_back(
          {header.front().line, "--ignore: no column is called \"" + ShownBytes(skipped) + "\""});
}

// The field of each column, Ignored for a skipped one, or problems when the
// header names no Name, a field twice or one the catalogue does not have.
std::vector<int> HeaderFields(const CsvRecord& header, const ImportChoices& choices,
                              Problems& problems) {
  CheckChoicesUsed(header, choices, problems);
  std::vector<int> fields;
  bool seen[FieldCount] = {};
  for (const CsvField& heading : header) {
    // A renamed column counts as the field it is renamed to, so renaming one to a field that
    // another column already has is reported as that field twice.
    const int field = ChosenField(heading.text, choices);
    if (field == -2)
      problems.push_back(
          {heading.line,
           (heading.text.empty() ? std::string("a column without a name")
                                 : "no column is called \"" + ShownBytes(heading.text) + "\"") +
               "; the columns are " + KnownColumns()});
    else if (field >= 0 && seen[field])
      problems.push_back(
          {heading.line, "the column " + std::string(ColumnNames[field]) + " twice"});
    else if (field >= 0)
      seen[field] = true;
    // Added for skipped and refused headings too, so that fields[c] always belongs to column c.
    fields.push_back(field);
  }
  // Reported only when nothing else is wrong, since a misspelt Name heading has already been named
  // as unknown.
  if (problems.empty() && !seen[0])
    problems.push_back({header.front().line, "no Name column; every movie needs a name"});
  return fields;
}

void TakeField(const CsvField& cell, int field, bool cut, MovieRec& m, TableMovies& found) {
  const std::string column(ColumnNames[field]);
  // Converted before it is measured, because the limits count code page 437 bytes, one to a
  // character: an é is two bytes in UTF-8 but one here.
  const Cp437Conversion text = Utf8ToCp437(cell.text);
  if (!text.problem.empty()) {
    found.problems.push_back({cell.line, column + ": " + text.problem});
    return;
  }
  WithField(m, field, [&](auto& stored) {
    // The limit comes from the stored field itself. A text that is too long is a problem without
    // the cut choice and a noted cut with it; the assignment below runs in either case.
    const std::size_t max = stored.MaxLength;
    if (text.bytes.size() > max && !cut)
      found.problems.push_back({cell.line, column + ": " + std::to_string(text.bytes.size()) +
                                               " characters, at most " + std::to_string(max) +
                                               " fit"});
    else if (text.bytes.size() > max)
      found.cuts.push_back({cell.line, column + ": " + std::to_string(text.bytes.size()) +
                                           " characters cut to " + std::to_string(max) + ", \"" +
                                           Cp437ToUtf8(text.bytes.substr(0, max)) + "\""});
    stored.assign(text.bytes);
  });
}

}  // namespace

TableMovies MoviesFromTable(const CsvTable& table, const ImportChoices& choices) {
  TableMovies found;
  // A read that was stopped may leave only some of the rows, so none of them are used.
  if (!table.problem.empty()) {
    found.problems.push_back({table.problemLine, table.problem});
    return found;
  }
  if (table.records.empty()) {
    found.problems.push_back({1, "no header row"});
    return found;
  }
  const std::vector<int> fields = HeaderFields(table.records.front(), choices, found.problems);
  if (!found.problems.empty()) return found;

  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& row = table.records[r];
    const int line = row.front().line;
    // Only a longer row is refused, and it yields no movie. A shorter one is taken, its missing
    // cells leaving their fields as they began.
    if (row.size() > fields.size()) {
      found.problems.push_back({line, std::to_string(row.size()) + " fields where the header has " +
                                          std::to_string(fields.size())});
      continue;
    }
    TableMovie movie{{}, line};
    // Stays false when a short row ends before the Name column, so such a row is reported as well.
    bool named = false;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (fields[c] == Ignored) continue;
      TakeField(row[c], fields[c], choices.cut, movie.movie, found);
      // Looks at the cell's text before conversion, so a name that cannot be converted is reported
      // once and not also as empty.
      if (fields[c] == 0) named = !row[c].text.empty();
    }
    if (!named) found.problems.push_back({line, "Name: empty; every movie needs a name"});
    found.movies.push_back(movie);
  }
  return found;
}
