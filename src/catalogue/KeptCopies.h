#pragma once
// Kept copies of earlier saves: before a save replaces the pair, the pair
// it replaces is copied into backups/ beside it, one folder per save named
// by its time (UTC) and a random part, "2026-12-24T131502Z-3f9a01c2", so
// that two machines sharing the folder, or two saves in one second, never
// make one name. A folder is a kept copy only when it holds the pair and a
// marker (KeptCopyMarker.h) whose checksum the pair matches; anything else
// there is foreign, listed and never counted or removed. Copies are
// ordered by the sequence number in their markers, not by their names or
// times, so that a clock that ran ahead cannot push real copies out. Only
// the newest are kept. A copy is a luxury: it never stops or weakens the
// save.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* KeptCopiesFolderName = "backups";
// Where a copy is made, in backups/, before it gets its name; saves do not
// run side by side, so one name serves.
inline constexpr const char* KeptCopyMakingName = ".making";
// Where a pair is put together to be read beside the copies (conflict
// copies under the pair's own names), never a copy itself.
inline constexpr const char* KeptCopyReadingName = ".reading";
// What a copy is renamed to before it is removed, so that a stop part-way
// never leaves half a copy under its lasting name.
inline constexpr const char* KeptCopyRemovingPrefix = ".removing-";

struct KeptCopy {
  std::string folder;  // holding the pair, as catalogue tools take it
  std::time_t made;
  std::uint64_t sequence;
  std::uint32_t checksum;                   // of the pair, as PairChecksum gives it
  std::optional<std::uint32_t> replacedBy;  // the pair's that replaced it
};

struct BackupsListing {
  std::vector<KeptCopy> copies;      // newest first
  std::vector<std::string> foreign;  // names in backups/, sorted
};
// What backups/ of the pair in folder ("" for the current one) holds;
// what a stopped copy or removal left is neither a copy nor foreign.
BackupsListing ListBackups(const std::string& folder);
std::vector<KeptCopy> ListKeptCopies(const std::string& folder);

// Copies the pair in folder, whole and flushed, into a new kept copy when
// the disk has room for it and the pair holds any movie. Any failure makes
// no copy and leaves nothing behind; returns the copy's folder. replacedBy
// is the checksum of the pair about to be written over it.
std::optional<std::string> KeepCopyOfPair(const std::string& folder, std::uint32_t replacedBy);

// Removes every kept copy but the newest `keep` and the one just made, and
// what a stopped copy or removal left. A failure to remove one leaves it
// for the next time.
void RotateKeptCopies(const std::string& folder, int keep, const std::string& justMade);
