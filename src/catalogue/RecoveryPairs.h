#pragma once
// What a hang-up keeps: the table as the user left it, written as a pair
// of catalogue files in a folder of its own named by date and time, in
// recovery/ beside the catalogue, or where that folder takes no new files,
// under $XDG_STATE_HOME/cassadex/recovery/ (default ~/.local/state). Never
// over the catalogue, never over an earlier pair.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ProgramState.h"

// Writes the pair for the catalogue in folder; returns the pair's folder.
// A failure is a RunTimeError.
std::string WriteRecoveryPair(const ProgramState& s, const std::string& folder);

struct RecoveryPair {
  std::string path;          // the pair's folder
  std::int64_t written = 0;  // ns since the epoch
};
// When a file was last written, in ns since the epoch; 0 when it is not
// there.
std::int64_t FileWrittenNs(const std::string& path);
// The pairs kept for the catalogue in folder, newest first.
std::vector<RecoveryPair> FindRecoveryPairs(const std::string& folder);

// The line said at the end of a run while pairs wait.
std::string RecoveryWaitingMessage(const std::vector<RecoveryPair>& pairs);
