#pragma once
// Kept copies of earlier saves: before a save replaces the pair, the pair
// it replaces is copied into backups/ beside it, one folder per save named
// by its time (UTC) and a counter, "2026-12-24T131502Z-1". Only the newest
// are kept. A copy is a luxury: it never stops or weakens the save.

#include <ctime>
#include <string>
#include <vector>

inline constexpr const char* KeptCopiesFolderName = "backups";
// Where a copy is made, in backups/, before it gets its name; saves do not
// run side by side, so one name serves.
inline constexpr const char* KeptCopyMakingName = ".making";

struct KeptCopy {
  std::string folder;  // holding the pair, as catalogue tools take it
  std::time_t made;
};

// The kept copies of the pair in folder ("" for the current one), newest
// first; what a stopped copy left is none of them.
std::vector<KeptCopy> ListKeptCopies(const std::string& folder);

// Copies the pair in folder, whole and flushed, into a new kept copy when
// the disk has room for it and the pair holds any movie. Any failure makes
// no copy and leaves nothing behind; returns whether one was made.
bool KeepCopyOfPair(const std::string& folder);

// Removes every kept copy but the newest `keep`, and what a stopped copy
// left. A failure to remove one leaves it for the next time.
void RotateKeptCopies(const std::string& folder, int keep);
