#include "catalogue/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/PairFiles.h"
#include "catalogue/TrustedFile.h"

namespace {

constexpr std::string_view Magic = "CassadexJournal1";
// Magic, the records' and the count's sizes, their checksum, the header's.
constexpr std::size_t HeaderSize = 16 + 4 + 4 + 4 + 4;
// The first name, then numbered ones beside strays that hold it.
constexpr int JournalNames = 9;

void PutNumber(std::string& to, std::uint32_t n) {
  for (int k = 0; k < 4; ++k) to += static_cast<char>((n >> (8 * k)) & 0xFF);
}

std::uint32_t NumberAt(std::string_view bytes, std::size_t at) {
  std::uint32_t n = 0;
  for (int k = 3; k >= 0; --k) n = n << 8 | static_cast<unsigned char>(bytes[at + k]);
  return n;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char ch : bytes)
    crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFU;
}

std::uint32_t PairChecksum(const PairBytes& pair) { return Crc32(pair.records + pair.count); }

std::string JournalBytes(const PairBytes& pair) {
  std::string bytes(Magic);
  PutNumber(bytes, static_cast<std::uint32_t>(pair.records.size()));
  PutNumber(bytes, static_cast<std::uint32_t>(pair.count.size()));
  PutNumber(bytes, PairChecksum(pair));
  PutNumber(bytes, Crc32(bytes));
  bytes.reserve(HeaderSize + pair.records.size() + pair.count.size());
  bytes += pair.records;
  bytes += pair.count;
  return bytes;
}

// Ours is what begins with the magic: a save writes the header and the
// contents in one go, so a cut-short journal of ours still carries it, or
// part of it, or nothing, when it was stopped right after making the file.
JournalFound ReadJournalBytes(std::string path, std::string_view bytes) {
  JournalFound found{std::move(path), JournalKind::Stray, {}};
  if (bytes.substr(0, Magic.size()) != Magic.substr(0, std::min(bytes.size(), Magic.size())))
    return found;
  found.kind = JournalKind::Incomplete;
  if (bytes.size() < HeaderSize) return found;
  if (NumberAt(bytes, HeaderSize - 4) != Crc32(bytes.substr(0, HeaderSize - 4))) return found;
  const std::size_t records = NumberAt(bytes, 16), count = NumberAt(bytes, 20);
  if (records != RecordsFileSize || count != CountFileSize) return found;
  if (bytes.size() != HeaderSize + records + count) return found;
  const std::string_view contents = bytes.substr(HeaderSize);
  if (NumberAt(bytes, 24) != Crc32(contents)) return found;
  found.kind = JournalKind::Complete;
  found.pair = {std::string(contents.substr(0, records)), std::string(contents.substr(records))};
  return found;
}

std::vector<std::string> JournalPaths(const std::string& folder) {
  const std::string first = CatalogueFilePath(folder, RecordsFileName) + ".journal";
  std::vector<std::string> paths{first};
  for (int n = 2; n <= JournalNames; ++n) paths.push_back(first + "." + std::to_string(n));
  return paths;
}

std::vector<JournalFound> FindJournals(const std::string& folder) {
  std::vector<JournalFound> found;
  for (const std::string& path : JournalPaths(folder)) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      FailWith(errno, FileAction::Open, "looking for " + path);
    }
    // Looked at before it is opened, so that a file of another user's
    // fails nothing, and again once open, so that it was not swapped.
    if (!WrittenOnlyByPairWriters(st, folder)) {
      found.push_back({path, JournalKind::Stray, {}});
      continue;
    }
    PosixFile file = OpenRegularFile(path, path, O_RDONLY | O_NOFOLLOW);
    const struct stat is = file.Status();
    if (is.st_dev != st.st_dev || is.st_ino != st.st_ino || !WrittenOnlyByPairWriters(is, folder)) {
      found.push_back({path, JournalKind::Stray, {}});
      continue;
    }
    // A file far larger than a journal is no journal of ours.
    const auto size = static_cast<std::size_t>(is.st_size);
    std::string bytes(std::min(size, HeaderSize + RecordsFileSize + CountFileSize + 1), '\0');
    file.ReadExactly(bytes.data(), bytes.size());
    file.Close();
    found.push_back(ReadJournalBytes(path, bytes));
  }
  return found;
}

std::optional<JournalFound> CompleteJournal(const std::vector<JournalFound>& found) {
  for (const JournalFound& j : found)
    if (j.kind == JournalKind::Complete) return j;
  return std::nullopt;
}
