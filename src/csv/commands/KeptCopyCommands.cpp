/*
 * Lists the kept copies of a catalogue and writes a chosen one back as the current pair. Listing
 * takes no lock and reads each copy in turn. Restoring holds the program's lock from before the
 * copy is looked up until the save is done, and works from the copy in memory: read the copy,
 * settle the journals, then write, in that order.
 */
#include "csv/commands/KeptCopyCommands.h"

#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/JournaledSave.h"
#include "catalogue/KeptCopies.h"
#include "csv/Command.h"
#include "csv/FileErrors.h"
#include "csv/LockedPair.h"
#include "csv/ShownBytes.h"
#include "csv/StoredCatalogue.h"
#include "csv/StoredPair.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

int BackupsCommand(const std::string& folder, std::ostream& out, std::ostream&) {
  const BackupsListing listing = ListBackups(folder);
  const std::vector<KeptCopy>& copies = listing.copies;
  const std::string backups = CatalogueFilePath(folder, KeptCopiesFolderName);
  if (copies.empty()) out << "no kept copies in " << backups << "\n";
  // The number shown is the index plus one: copies[0] is @1 and copies[2] is @3.
  for (std::size_t k = 0; k < copies.size(); ++k) {
    Catalogue s;
    // A copy that cannot be read gets its reason in place of a count, and the listing goes on and
    // still ends in StatusDone.
    const std::string problem = ReadStoredCatalogue(copies[k].folder, s);
    out << "@" << k + 1 << "  " << LocalTime(copies[k].made) << "  "
        << (problem.empty() ? Movies(s.MovieCount) : "unreadable: " + problem) << "\n";
  }
  for (const std::string& name : listing.foreign)
    out << "foreign  " << ShownBytes(CatalogueFilePath(backups, name.c_str()))
        << "  not a kept copy; left alone\n";
  out.flush();
  return StatusDone;
}

int RestoreCommand(const std::string& folder, const std::string& copy, int keptCopies,
                   std::ostream& out, std::ostream& err) {
  // A plain folder name is turned down here as wrong usage, before the lock is taken.
  if (!copy.starts_with('@')) {
    return WrongUsage(err, "restore",
                      std::string("restore takes a kept copy, @1 the newest; ") + ToolName +
                          " backups lists them");
  }
  try {
    CatalogueLock lock(folder);
    if (const int refused = RefusedLock(lock, err); refused != 0) return refused;
    lock.SetPairWait(ToolLockWait(err));
    // The copy is read first: settling a stopped save's journal keeps a
    // copy of its own, which renumbers the copies and may rotate this one.
    std::string why;
    const std::optional<std::string> from = CatalogueFolder(folder, copy, why);
    Catalogue s;
    // Read only when the copy was found; why then holds the reason of whichever step failed, and
    // "" lets the restore go on.
    if (from) why = ReadStoredCatalogue(*from, s);
    if (!why.empty()) {
      err << ToolName << ": " << why << "\n";
      return StatusProblem;
    }
    SettleJournals(lock,
                   keptCopies);  // else the next start would write a stopped save over this one
    // Written from memory, so it does not matter if the copy read as @3 has become @4 through the
    // settling above.
    WriteCatalogue(s, lock, MissingCount::IsMade, keptCopies);
    out << copy << " (" << Movies(s.MovieCount) << ") is now "
        << CatalogueFilePath(folder, RecordsFileName) << " and "
        << CatalogueFilePath(folder, CountFileName) << "\n";
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  return StatusDone;
}
