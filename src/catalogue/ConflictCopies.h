#pragma once
// Conflict copies of the pair that a file sync tool leaves beside it when
// both machines changed a file: Syncthing's "vcr.sync-conflict-DATE-TIME-
// DEVICE.dat" and the "vcr (conflicted copy ...).dat" of other tools. The
// two files of the pair travel and conflict one by one, so the copies are
// put back into pairs here: those of one device (or one tool's owner) in
// the order of their names, a missing partner being the file in place.

#include <string>
#include <vector>

struct ConflictPair {
  std::string source;               // the device or the words that tell the copies' maker
  std::string records;              // vcr.dat's copy, "" when that file did not conflict
  std::string count;                // nmbvcr.dat's
  std::vector<std::string> others;  // copies of the pair record that came along
};

// The names in folder ("" for the current one) of every conflict copy of
// the pair, grouped, in the order of their sources and names.
std::vector<ConflictPair> FindConflictCopies(const std::string& folder);

// What the program says at its end while conflict copies wait.
std::string ConflictCopiesWaitingMessage(const std::vector<ConflictPair>& pairs);
