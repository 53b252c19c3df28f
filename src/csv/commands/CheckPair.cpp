/*
 * Gathers the damage of a catalogue's two files as lines of text, and can record a pair as one
 * save. CheckPair reads both files, compares them, then goes through the records and the leftover
 * journals; a file that cannot be read becomes a finding, so one damaged part does not hide the
 * rest. CheckCommand adds the loan findings and prints them all. AcceptPairCommand takes the lock,
 * settles the journals and only then reads the bytes it records.
 */
#include "csv/commands/CheckPair.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/PosixFile.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/Journal.h"
#include "catalogue/JournaledSave.h"
#include "catalogue/MovieFields.h"
#include "catalogue/PairRecord.h"
#include "csv/FileErrors.h"
#include "csv/LockedPair.h"
#include "csv/MovieColumns.h"
#include "csv/ToolStatus.h"
#include "csv/commands/LoanCommands.h"

namespace {

using Findings = std::vector<std::string>;

// The first `wanted` bytes of a file of the pair, or all it has; nullopt,
// with a finding, when there is no such file to read.
std::optional<std::string> ReadStart(const std::string& path, std::size_t wanted,
                                     const char* whenMissing, Findings& found) {
  // lstat looks at a link itself, so a link that leads nowhere is not called missing; opening it
  // fails below and gives a finding of its own.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    found.push_back(path + ": missing; " + whenMissing);
    return std::nullopt;
  }
  try {
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once instead of hanging; the
    // test for a regular file then turns it away.
    PosixFile file(path, path, O_RDONLY | O_NONBLOCK, 0, "opening");
    const struct stat is = file.Status();
    if (!S_ISREG(is.st_mode)) {
      found.push_back(path + ": not a file; cassadex stops at start-up");
      return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(is.st_size);
    if (size != wanted)
      found.push_back(
          path + ": " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " where " +
          std::to_string(wanted) + " belong; " +
          (size < wanted ? "cassadex stops at start-up" : "cassadex ignores the bytes beyond"));
    // Asks for no more than the file holds, so a short file gives a short string. Callers must
    // look at its size before they index into it.
    std::string bytes(std::min(size, wanted), '\0');
    file.ReadExactly(bytes.data(), bytes.size());
    file.Close();
    return bytes;
  } catch (const RunTimeError& e) {
    found.push_back(Describe(e));
    return std::nullopt;
  }
}

// The stored count, or -1 when there is none the program could use.
int UsableCount(const std::string& path, const std::optional<std::string>& bytes, Findings& found) {
  // Adds no finding, because ReadStart has already named a missing or short file.
  if (!bytes || bytes->size() < CountFileSize) return -1;
  // The casts keep a byte above 127 from turning negative where char is signed: 0xC8 must count as
  // 200, not -56.
  const int count = CountFromBytes(static_cast<unsigned char>((*bytes)[0]),
                                   static_cast<unsigned char>((*bytes)[1]));
  if (count >= 0 && count <= MaxMovies) return count;
  found.push_back(path + ": the count " + std::to_string(count) + " lies outside 0 to " +
                  std::to_string(MaxMovies));
  return -1;
}

// The lengths come straight from the file's bytes, so they can exceed what a field holds. The
// generic lambda compares each field with the MaxLength of its own type.
void CheckLengths(const std::string& path, int record, MovieRec& m, Findings& found) {
  for (int field = 0; field < FieldCount; ++field)
    WithField(m, field, [&](const auto& text) {
      if (text.length > text.MaxLength)
        found.push_back(path + ": record " + std::to_string(record) + ", " +
                        std::string(FieldLabels[field]) + ": length " +
                        std::to_string(text.length) + " above the maximum " +
                        std::to_string(text.MaxLength));
    });
}

// Goes by the lengths alone: characters left behind in a field of length 0 do not make a record
// count as filled.
bool Blank(MovieRec& m) {
  bool blank = true;
  for (int field = 0; field < FieldCount; ++field)
    WithField(m, field, [&](const auto& text) { blank = blank && text.length == 0; });
  return blank;
}

// Even a journal that the next start settles by itself is a finding, so check ends with
// StatusProblem while one is there.
void CheckJournals(const std::string& folder, Findings& found) {
  for (const JournalFound& j : FindJournals(folder)) switch (j.kind) {
      case JournalKind::Complete:
        found.push_back(j.path +
                        ": the journal of a save that was stopped once it was safe; "
                        "the next start of cassadex writes it over the pair");
        break;
      case JournalKind::Incomplete:
        found.push_back(j.path +
                        ": the journal of a save that was stopped before it was "
                        "complete; the next start of cassadex removes it");
        break;
      case JournalKind::Stray:
        found.push_back(j.path +
                        ": not a journal of cassadex; it is left alone, and a save "
                        "uses another name");
        break;
    }
}

// A save under way is waited for; without a count file there is none.
std::optional<PosixFile> HoldForReading(const std::string& folder) {
  // A failure here is not reported: the check goes on without the lock, and ReadStart opens the
  // count file again and names what is wrong with it.
  try {
    const std::string path = CatalogueFilePath(folder, CountFileName);
    PosixFile count(path, path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, "opening");
    if (!S_ISREG(count.Status().st_mode)) return std::nullopt;
    LockPair(count, PairAccess::Read);
    return count;
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> CheckPair(const std::string& folder) {
  Findings found;
  // Kept in a variable, though not read again, so that the locked file stays open until the
  // function returns.
  const std::optional<PosixFile> held = HoldForReading(folder);
  const std::string recordsPath = CatalogueFilePath(folder, RecordsFileName);
  const std::string countPath = CatalogueFilePath(folder, CountFileName);
  const std::optional<std::string> records =
      ReadStart(recordsPath, RecordsFileSize, "cassadex would make it blank", found);
  const std::optional<std::string> countBytes =
      ReadStart(countPath, CountFileSize, "cassadex would make it with a count of 0", found);

  // Only two full-sized strings are compared as a pair. A file that is too long still qualifies,
  // since ReadStart returns just the bytes that belong.
  if (records && countBytes && records->size() == RecordsFileSize &&
      countBytes->size() == CountFileSize && PairIsTorn(folder, {*records, *countBytes}))
    found.push_back(recordsPath + " and " + countPath +
                    " come from two different saves (a sync may still be under way); "
                    "cassadex stops at start-up; check --accept takes them as they are");
  // A count of -1 turns off the two tests below that need it, while the lengths are still checked.
  const int count = UsableCount(countPath, countBytes, found);
  // The division rounds down, so a partial record at the end of a short file is not looked at.
  const int present = records ? static_cast<int>(records->size() / MovieRecSize) : 0;
  for (int record = 1; record <= present; ++record) {
    MovieRec m;
    // Records are numbered from 1, so record 1 begins at byte 0.
    std::memcpy(&m, records->data() + (record - 1) * MovieRecSize, MovieRecSize);
    CheckLengths(recordsPath, record, m, found);
    if (count < 0) continue;
    // With a count of 3, record 3 must have a name and record 4 must be blank.
    if (record <= count && m.Name.empty())
      found.push_back(recordsPath + ": record " + std::to_string(record) +
                      " is a stored movie with an empty name");
    if (record > count && !Blank(m))
      found.push_back(recordsPath + ": record " + std::to_string(record) + " is above the count " +
                      std::to_string(count) + " but not blank");
  }
  try {
    CheckJournals(folder, found);
  } catch (const RunTimeError& e) {
    // A link that leads nowhere, found already when its file was read.
    if (std::find(found.begin(), found.end(), Describe(e)) == found.end())
      found.push_back(Describe(e));
  }
  return found;
}

int AcceptPairCommand(const std::string& folder, int keptCopies, std::ostream& out,
                      std::ostream& err) {
  try {
    const CatalogueLock lock(folder);
    // Nothing has been changed yet when the lock is refused; the status from RefusedLock becomes
    // the exit status.
    if (const int refused = RefusedLock(lock, err); refused != 0) return refused;
    // Must come before the reads: a complete journal is still to be written over the pair, and the
    // bytes recorded have to be those that stay.
    SettleJournals(lock, keptCopies);
    // Both strings get their full size at once, because ReadExactly fills them in place.
    PairBytes pair{std::string(RecordsFileSize, '\0'), std::string(CountFileSize, '\0')};
    // The records file belongs to the lock and may have been read or written through it, so
    // reading starts from a known position.
    lock.records().Seek(0);
    lock.records().ReadExactly(pair.records.data(), pair.records.size());
    const std::string countPath = CatalogueFilePath(folder, CountFileName);
    PosixFile count(countPath, countPath, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, "opening");
    count.ReadExactly(pair.count.data(), pair.count.size());
    count.Close();
    RecordPair(folder, pair);
    out << CatalogueFilePath(folder, RecordsFileName) << " and " << countPath
        << " are now recorded as one save\n";
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  out.flush();
  return StatusDone;
}

// Findings are printed only after both checks are through, so a RunTimeError leaves out without a
// partial list. The line saying no damage was found covers the loans as well as the pair.
int CheckCommand(const std::string& folder, std::ostream& out, std::ostream& err) {
  Findings found;
  try {
    found = CheckPair(folder);
    for (std::string& line : CheckLoans(folder)) found.push_back(std::move(line));
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  for (const std::string& line : found) out << line << "\n";
  if (found.empty())
    out << CatalogueFilePath(folder, RecordsFileName) << " and "
        << CatalogueFilePath(folder, CountFileName) << ": no damage found\n";
  out.flush();
  return found.empty() ? StatusDone : StatusProblem;
}
