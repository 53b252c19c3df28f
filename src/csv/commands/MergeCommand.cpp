/*
 * Merges another catalogue into the folder's own, judged against a common ancestor, and saves the
 * result. MergeCommand turns its operands into folders, MergePairs takes the lock, MergeHeld
 * settles stopped saves, and Merged does the reading, merging, reporting and writing. A dry run
 * goes from MergePairs straight to Merged with no lock, and the missing lock is what tells Merged
 * not to write. RunTimeError is turned into a message and StatusProblem at the two middle steps.
 */
#include "csv/commands/MergeCommand.h"

#include <memory>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/JournaledSave.h"
#include "csv/CatalogueDiff.h"
#include "csv/FileErrors.h"
#include "csv/LockedPair.h"
#include "csv/StoredCatalogue.h"
#include "csv/StoredPair.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

namespace {

MergeDone Problem(std::ostream& err, const std::string& why) {
  err << ToolName << ": " << why << "\n";
  return {StatusProblem, {}};
}

// A null lock means report only. With a lock the merge is written; r.dryRun is not looked at here.
MergeDone Merged(const MergeRequest& r, const CatalogueLock* lock, std::ostream& out,
                 std::ostream& err) {
  Catalogue base, theirs;
  std::string why = ReadStoredCatalogue(r.base, base);
  // Each read runs only if the one before went well, so why keeps the first problem.
  if (why.empty()) why = ReadStoredCatalogue(r.other, theirs);
  auto ours = std::make_unique<Catalogue>();
  if (why.empty()) why = ReadStoredCatalogue(r.folder, *ours);
  if (!why.empty()) return Problem(err, why);

  const MergeOutcome m =
      MergeCatalogues(StoredMovies(base), StoredMovies(*ours), StoredMovies(theirs), r.prefer);
  // Conflicts are listed in either case: as settled, with the side that won, when a side is
  // preferred, else as open ones that stop the merge below.
  for (const std::string& line : ConflictLines(m.conflicts))
    out << (r.prefer ? "settled for " + std::string(*r.prefer == Side::Ours ? "ours" : "theirs")
                     : std::string("conflict"))
        << ": " << line << "\n";
  if (!m.conflicts.empty() && !r.prefer) {
    out.flush();
    return Problem(err, std::to_string(m.conflicts.size()) +
                            (m.conflicts.size() == 1 ? " conflict" : " conflicts") +
                            "; nothing written (--prefer ours or --prefer theirs settles them)");
  }
  // Leaves before the save, so a merge that brings nothing new does not rewrite the pair.
  if (m.oursKept) {
    out << "nothing to merge: " << CatalogueFilePath(r.folder, RecordsFileName)
        << " has every change already\n";
    out.flush();
    return {StatusDone, "no movie changed"};
  }
  if (m.movies.size() > static_cast<std::size_t>(MaxMovies))
    return Problem(err, "the merge holds " + Movies(static_cast<int>(m.movies.size())) +
                            ", more than the " + std::to_string(MaxMovies) + " a catalogue takes");
  const std::string summary = ChangeSummary(StoredMovies(*ours), m.movies);
  // Copied before PutMovies overwrites ours, as the comparison below needs both states. The
  // summary above is taken from the old movies for the same reason.
  const Catalogue before = *ours;
  PutMovies(*ours, m.movies);
  for (const std::string& line : CompareCatalogues(before, *ours)) out << line << "\n";
  if (lock) {
    WriteCatalogue(*ours, *lock, MissingCount::IsMade, r.keptCopies);
    out << "merged: " << summary << "\n";
  } else {
    out << "--dry-run: would merge " << summary << "; nothing written\n";
  }
  out.flush();
  return {StatusDone, summary};
}

}  // namespace

MergeDone MergePairs(const MergeRequest& r, std::ostream& out, std::ostream& err) {
  try {
    if (r.dryRun) return Merged(r, nullptr, out, err);
    const CatalogueLock lock(r.folder);
    if (const int refused = RefusedLock(lock, err); refused != 0) return {refused, {}};
    return MergeHeld(r, lock, out, err);
  } catch (const RunTimeError& e) {
    return Problem(err, Describe(e));
  }
}

MergeDone MergeHeld(const MergeRequest& r, const CatalogueLock& lock, std::ostream& out,
                    std::ostream& err) {
  try {
    // Must come before Merged reads the folder, so that ours is the pair the settled journal
    // leaves and not the one before it.
    SettleJournals(lock,
                   r.keptCopies);  // else the next start would write a stopped save over this one
    return Merged(r, &lock, out, err);
  } catch (const RunTimeError& e) {
    return Problem(err, Describe(e));
  }
}

int MergeCommand(MergeRequest r, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<std::string> base = CatalogueFolder(r.folder, r.base, why);
  // When the base is not found, other takes over its empty value. One test then covers both, and
  // why still tells of the base.
  const std::optional<std::string> other = base ? CatalogueFolder(r.folder, r.other, why) : base;
  if (!other) {
    err << ToolName << ": " << why << "\n";
    return StatusProblem;
  }
  r.base = *base;
  r.other = *other;
  return MergePairs(r, out, err).status;
}
