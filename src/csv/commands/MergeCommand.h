#pragma once
// The three-way merge from the command line: the folder's catalogue and
// another, from the kept copy or folder both came from.

#include <optional>
#include <ostream>
#include <string>

#include "base/Settings.h"
#include "catalogue/CatalogueLock.h"
#include "csv/MergeCatalogues.h"

struct MergeRequest {
  std::string folder;  // ours, written
  std::string base;    // the common ancestor's folder
  std::string other;   // theirs' folder
  std::optional<Side> prefer;
  bool dryRun = false;
  int keptCopies = DefaultKeptCopies;  // of the pair the merge replaces
};

struct MergeDone {
  int status;
  std::string summary;  // "1 movie added, 2 changed", from ours to the merge
};

// Merges under the program's lock and saves with its safe save; a conflict
// unsettled lists every one and writes nothing (status 1). Says what
// arrives on out.
MergeDone MergePairs(const MergeRequest& r, std::ostream& out, std::ostream& err);

// The same for a command that holds the program's lock on r.folder already.
MergeDone MergeHeld(const MergeRequest& r, const CatalogueLock& lock, std::ostream& out,
                    std::ostream& err);

// `merge BASE OTHER`: each a folder or a kept copy @N of the folder.
int MergeCommand(MergeRequest r, std::ostream& out, std::ostream& err);
