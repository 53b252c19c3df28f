/*
 * Turns a table file into movies, joins them to an empty or stored catalogue and saves the result
 * as a pair. The steps run from the least costly refusal to the write: the table is read and
 * checked before any folder is made or lock taken, and the joined size is checked before the save.
 * With dryRun the same path runs without folder, lock, journals or save, and the report words its
 * result as what would happen.
 */
#include "csv/commands/ImportCsv.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "base/PosixFile.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/JournaledSave.h"
#include "csv/FileErrors.h"
#include "csv/JoinMovies.h"
#include "csv/LikeMovies.h"
#include "csv/LockedPair.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"
#include "csv/sheets/TableSource.h"

namespace {

std::string PairNamed(const std::string& folder) {
  return CatalogueFilePath(folder, RecordsFileName) + " and " +
         CatalogueFilePath(folder, CountFileName);
}

// One file of the two is enough: half a pair counts as existing, so a merge tries to read it and
// does not start from nothing.
bool HasFileOfPair(const std::string& folder) {
  return std::ranges::any_of(std::array{RecordsFileName, CountFileName}, [&](const char* name) {
    return FileExists(CatalogueFilePath(folder, name).c_str());
  });
}

// The catalogue the table goes into: the stored one to merge with, else an
// empty one, when an existing pair may be replaced. "" or the refusal.
std::string Destination(const ImportRequest& r, Catalogue& s) {
  // A merge into a folder with neither file falls through to the empty catalogue and makes a new
  // pair.
  if (r.merge && HasFileOfPair(r.folder)) return ReadStoredCatalogue(r.folder, s);
  AllocateCatalogue(s);
  for (const char* name : {RecordsFileName, CountFileName}) {
    const std::string path = CatalogueFilePath(r.folder, name);
    if (!r.merge && !r.replace && FileExists(path.c_str()))
      return path + " is there already; --replace replaces the pair, --merge adds to it";
  }
  return {};
}

// The folder the pair goes into, made when missing.
void MakeFolder(const std::string& folder) {
  // The empty name is the current folder, which needs no making; a folder that exists already is
  // no error to create_directories.
  if (folder.empty()) return;
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed) FailWith(failed.value(), FileAction::Open, "making " + folder);
}

void Tell(const ImportRequest& r, const TableMovies& found, const Catalogue& s,
          const Joined& joined, std::ostream& out) {
  for (const ImportProblem& cut : found.cuts)
    out << r.file << ":" << cut.line << ": " << cut.what << "\n";
  // The binary search needs addedSlots in ascending order.
  const auto added = [&](int slot) {
    return std::binary_search(joined.addedSlots.begin(), joined.addedSlots.end(), slot);
  };
  // Only pairs with at least one movie of this import are told; likenesses among movies stored
  // before are passed over.
  for (const LikeMovie& like : FindLikeMovies(s))
    if (added(like.slot) || added(like.of))
      out << "near duplicate: " << DescribeLike(s, like) << "\n";
  const char* would = r.dryRun ? " would be" : "";
  if (r.merge)
    out << Movies(joined.added) << would << " added, " << joined.skipped
        << " skipped as identical: ";
  out << Movies(joined.holds) << would << " written to " << PairNamed(r.folder)
      << (r.dryRun ? "; nothing written (--dry-run)" : "") << "\n";
}

}  // namespace

int ImportTable(const ImportRequest& r, std::ostream& out, std::ostream& err) {
  CsvTable table;
  std::string why;
  if (!ReadTableFile(r.file, r.forSpreadsheet, table, why, {r.delimiter, r.encoding})) {
    err << ToolName << ": " << why << "\n";
    return StatusProblem;
  }
  const TableMovies found = MoviesFromTable(table, r.choices);
  // Every problem is listed before the import gives up, so one run shows all that must be mended
  // in the table.
  for (const ImportProblem& p : found.problems)
    err << ToolName << ": " << r.file << ":" << p.line << ": " << p.what << "\n";
  if (!found.problems.empty()) return StatusProblem;

  Catalogue s;
  try {
    // A write reads and writes under the program's lock; a dry run only
    // reads, as export does.
    std::optional<CatalogueLock> lock;
    if (!r.dryRun) {
      MakeFolder(r.folder);
      lock.emplace(r.folder);
      if (const int refused = RefusedLock(*lock, err); refused != 0) return refused;
      lock->SetPairWait(ToolLockWait(err));
      // A stopped save's journal would otherwise be written over this one
      // at the next start.
      SettleJournals(*lock, r.keptCopies);
    }
    // Looked at after the lock is taken and the journals are settled, so a write judges and merges
    // with the pair as it then stands.
    if (const std::string refused = Destination(r, s); !refused.empty()) {
      err << ToolName << ": " << refused << "\n";
      return StatusProblem;
    }
    const Joined joined = JoinMovies(s, found.movies, r.merge);
    if (joined.holds > MaxMovies) {
      err << ToolName << ": " << r.file << ": the catalogue would hold " << joined.holds
          << " movies, more than the " << MaxMovies << " it can; nothing written\n";
      return StatusProblem;
    }
    // The lock is empty in a dry run, and that alone keeps the save from happening.
    if (lock) WriteCatalogue(s, *lock, MissingCount::IsMade, r.keptCopies);
    // Told after the save, so a save that throws is not reported as written.
    Tell(r, found, s, joined, out);
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  out.flush();
  return StatusDone;
}
