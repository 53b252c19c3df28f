#include "catalogue/CatalogueFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/FileReplacement.h"
#include "catalogue/PosixFile.h"
#include "screen/RunTimeError.h"
#include "screen/Toolkit.h"

namespace {

constexpr std::size_t RecordsSize = std::size_t{MaxMovies} * MovieRecSize;
constexpr std::size_t CountSize = 2;

std::string_view StoredRecords(const ProgramState& s) {
  return {reinterpret_cast<const char*>(&s.Movies[1]), RecordsSize};
}

std::array<char, CountSize> CountBytes(std::int16_t count) {
  const auto bits = static_cast<std::uint16_t>(count);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

void ReadFile(const char* name, void* into, std::size_t size) {
  PosixFile file(name, name, O_RDWR, 0, "opening");
  file.ReadExactly(into, size);
  file.Close();
}

std::int16_t ReadCount() {
  std::array<unsigned char, CountSize> bytes;
  ReadFile(CountFileName, bytes.data(), bytes.size());
  const auto count = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
  if (count < 0 || count > MaxMovies)
    throw RunTimeError(201, std::string("reading ") + CountFileName + ": the count " +
                                std::to_string(count) + " lies outside 0 to " +
                                std::to_string(MaxMovies));
  return count;
}

// A half-made file would stop every later start with error 100, so a failed
// creation takes it away again.
void CreateFile(const char* name, std::string_view contents) {
  PosixFile file(name, name, O_WRONLY | O_CREAT | O_EXCL, 0666, "creating");
  try {
    file.WriteAll(contents.data(), contents.size());
    file.Sync();
    file.Close();
  } catch (const RunTimeError&) {
    unlink(name);
    throw;
  }
}

// The count's first: a count temporary alone would mean the records were
// committed.
void DiscardTemporaries(const FileReplacement& records, const FileReplacement& count) {
  count.Discard();
  records.Discard();
}

// The records temporary is committed first, and the count temporary is
// complete before that: a records temporary still present means the save
// never committed; a count temporary alone means only its rename is missing.
void SettleTemporaries() {
  const FileReplacement records(RecordsFileName), count(CountFileName);
  if (records.Pending())
    DiscardTemporaries(records, count);
  else if (count.Pending())
    count.Commit();
}

}  // namespace

void LoadCatalogue(ProgramState& s) {
  SettleTemporaries();
  const bool haveRecords = FileExists(RecordsFileName);
  const bool haveCount = FileExists(CountFileName);
  if (haveRecords) ReadFile(RecordsFileName, &s.Movies[1], RecordsSize);
  if (haveCount) s.MovieCount = ReadCount();
  if (!haveRecords) CreateFile(RecordsFileName, StoredRecords(s));
  if (!haveCount) {
    s.MovieCount = 0;
    const auto zero = CountBytes(0);
    CreateFile(CountFileName, {zero.data(), zero.size()});
  }
}

void WriteCatalogue(const ProgramState& s) {
  const FileReplacement records(RecordsFileName), count(CountFileName);
  const auto countBytes = CountBytes(s.MovieCount);
  try {
    records.Write(StoredRecords(s));
    count.Write({countBytes.data(), countBytes.size()});
  } catch (const RunTimeError&) {
    // What a second failure leaves, the next start settles; the first
    // failure is the one reported.
    try {
      DiscardTemporaries(records, count);
    } catch (const RunTimeError&) {
    }
    throw;
  }
  // A failed rename may still have happened: the temporaries stay for the
  // next start to settle.
  records.Commit();
  count.Commit();
}
