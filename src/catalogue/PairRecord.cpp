/*
 * Stores the checksums of both catalogue files in a small text file and later compares a pair in
 * memory with them. RecordPair writes the two lines that ReadPairRecord parses back; PairIsTorn
 * sums the given pair afresh, and RefuseTornPair turns its answer into an error that IsTornPair
 * knows by its number and closing words.
 */
#include "catalogue/PairRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/PairFiles.h"

namespace {

// Far more than a record holds: a longer file is none of ours.
constexpr std::size_t MostRecordBytes = 256;

std::string Hex(std::uint32_t n) {
  std::array<char, 9> text{};
  std::snprintf(text.data(), text.size(), "%08x", n);
  return text.data();
}

std::string RecordText(const PairSums& sums) {
  return std::string(RecordsFileName) + "=" + Hex(sums.records) + "\n" + CountFileName + "=" +
         Hex(sums.count) + "\n";
}

bool WriteFile(const std::string& path, const std::string& text, int flags) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | flags, 0666);
  if (fd < 0) return false;
  // A short write counts as a failure and is not continued. The flush comes before RecordPair's
  // rename, so the new name does not point at unwritten contents.
  bool done =
      write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  if (close(fd) != 0) done = false;
  return done;
}

std::optional<std::uint32_t> SumAfter(std::string_view& text, std::string_view name) {
  std::uint32_t n = 0;
  // A line is the name, '=', eight hex digits and a newline: 17 bytes for "vcr.dat". The text
  // moves past the line on success and is left alone otherwise.
  if (!text.starts_with(name) || text.size() < name.size() + 10 || text[name.size()] != '=' ||
      text[name.size() + 9] != '\n')
    return std::nullopt;
  const char* digits = text.data() + name.size() + 1;
  const auto [at, failed] = std::from_chars(digits, digits + 8, n, 16);
  if (failed != std::errc() || at != digits + 8) return std::nullopt;
  text.remove_prefix(name.size() + 10);
  return n;
}

}  // namespace

PairSums SumsOf(const PairBytes& pair) { return {Crc32(pair.records), Crc32(pair.count)}; }

std::optional<PairSums> ReadPairRecord(const std::string& folder) {
  const std::string path = CatalogueFilePath(folder, PairRecordFileName);
  // O_NONBLOCK keeps the open from waiting on a FIFO; the S_ISREG test then turns it down.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  // One byte more than the limit, so a file that is too long shows itself by filling the buffer.
  std::array<char, MostRecordBytes + 1> bytes{};
  struct stat st;
  const ssize_t n =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, bytes.data(), bytes.size()) : -1;
  close(fd);
  if (n < 0 || static_cast<std::size_t>(n) > MostRecordBytes) return std::nullopt;
  std::string_view text(bytes.data(), static_cast<std::size_t>(n));
  const auto records = SumAfter(text, RecordsFileName);
  const auto count = records ? SumAfter(text, CountFileName) : std::nullopt;
  // Anything after the second line makes the record invalid.
  if (!count || !text.empty()) return std::nullopt;
  return PairSums{*records, *count};
}

void RecordPair(const std::string& folder, const PairBytes& pair) {
  const std::string path = CatalogueFilePath(folder, PairRecordFileName);
  const std::string making = path + ".new";
  const std::string text = RecordText(SumsOf(pair));
  // A leftover from a stopped save would make O_EXCL fail.
  unlink(making.c_str());
  if (WriteFile(making, text, O_CREAT | O_EXCL) && rename(making.c_str(), path.c_str()) == 0 &&
      TryFlushFolder(folder) == 0)
    return;
  unlink(making.c_str());
  // Writing in place truncates the old record first, so a failure here may leave half a record; it
  // is removed.
  if (!WriteFile(path, text, O_TRUNC)) RemovePairRecord(folder);
}

void RemovePairRecord(const std::string& folder) {
  unlink(CatalogueFilePath(folder, PairRecordFileName).c_str());
}

bool PairIsTorn(const std::string& folder, const PairBytes& pair) {
  const std::optional<PairSums> recorded = ReadPairRecord(folder);
  if (!recorded) return false;
  const PairSums now = SumsOf(pair);
  // Two booleans compared with != are an exclusive or: one match and one mismatch is torn, two
  // mismatches are not.
  return (now.records == recorded->records) != (now.count == recorded->count);
}

void RefuseTornPair(const std::string& folder, const PairBytes& pair) {
  if (PairIsTorn(folder, pair))
    throw RunTimeError(
        100, "reading " + CatalogueFilePath(folder, RecordsFileName) + ": " + TornPairWords);
}

bool IsTornPair(const RunTimeError& e) {
  return e.number() == 100 && e.place().ends_with(TornPairWords);
}
