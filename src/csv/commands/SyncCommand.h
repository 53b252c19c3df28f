#pragma once
// One catalogue on two machines over git: the folder is a repository of its
// own that holds the pair, its record and the loans; each sync commits what
// changed here, merges what changed there movie by movie, and pushes.

#include <optional>
#include <ostream>
#include <string>

#include "base/Settings.h"
#include "csv/MergeCatalogues.h"

struct SyncRequest {
  std::string folder;  // "" for the current one
  std::string remote;  // anything git takes as a remote
  std::optional<Side> prefer;
  const Settings& settings;
};

// Returns the exit status: 1 on a conflict (nothing pushed, the folder's
// pair as it was) or when git fails, 75 while the program runs on it.
int SyncCommand(const SyncRequest& r, std::ostream& out, std::ostream& err);
