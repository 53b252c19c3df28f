#pragma once
// The redo journal of a save: the whole new contents of both catalogue
// files in one file beside vcr.dat, behind a header that no stray file can
// imitate (a magic number, the sizes and checksums of the header and of the
// contents). Once it is durable the save may overwrite the files in place;
// whatever stops it then, the next start writes the journal again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The new contents of the pair: the first bytes of each file.
struct PairBytes {
  std::string records, count;
  bool operator==(const PairBytes&) const = default;
};

std::uint32_t Crc32(std::string_view bytes);

// The CRC-32 of the records then the count: a journal keeps it to tell
// its contents whole, a recovery copy to name the pair it was made from.
std::uint32_t PairChecksum(const PairBytes& pair);

// A journal's whole bytes for these contents.
std::string JournalBytes(const PairBytes& pair);

// What a file under a journal's name holds.
enum class JournalKind {
  Complete,    // ours, verified: its pair is the catalogue
  Incomplete,  // ours, cut short or damaged: the save it began never touched the pair
  Stray,       // not ours (TrustedFile.h) or not a journal: left alone, never read
};
struct JournalFound {
  std::string path;
  JournalKind kind = JournalKind::Stray;
  PairBytes pair;  // Complete only
};
// The kind of a journal from its bytes.
JournalFound ReadJournalBytes(std::string path, std::string_view bytes);

// The names a journal may have in a folder, in the order a save tries them.
std::vector<std::string> JournalPaths(const std::string& folder);
// Every file under a journal's name in the folder, read when it may be
// ours. A failure to read one of ours is a RunTimeError.
std::vector<JournalFound> FindJournals(const std::string& folder);
// The complete journal whose pair is the catalogue, if any.
std::optional<JournalFound> CompleteJournal(const std::vector<JournalFound>& found);
