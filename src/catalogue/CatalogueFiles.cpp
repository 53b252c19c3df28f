#include "catalogue/CatalogueFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "catalogue/FileReplacement.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/PosixFile.h"
#include "screen/RunTimeError.h"
#include "screen/Toolkit.h"

namespace {

std::string_view StoredRecords(const ProgramState& s) {
  return {reinterpret_cast<const char*>(&s.Movies[1]), RecordsFileSize};
}

std::array<char, CountFileSize> CountBytes(std::int16_t count) {
  const auto bits = static_cast<std::uint16_t>(count);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

void ReadFile(const std::string& name, int flags, void* into, std::size_t size) {
  PosixFile file(name, name, flags, 0, "opening");
  file.ReadExactly(into, size);
  file.Close();
}

std::int16_t ReadCount(const std::string& name, int flags) {
  std::array<unsigned char, CountFileSize> bytes;
  ReadFile(name, flags, bytes.data(), bytes.size());
  const std::int16_t count = CountFromBytes(bytes[0], bytes[1]);
  if (count < 0 || count > MaxMovies)
    throw RunTimeError(201, "reading " + name + ": the count " + std::to_string(count) +
                                " lies outside 0 to " + std::to_string(MaxMovies));
  return count;
}

// A half-made file would stop every later start with error 100, so a failed
// creation takes it away again.
void CreateFile(const std::string& name, std::string_view contents) {
  PosixFile file(name, name, O_WRONLY | O_CREAT | O_EXCL, 0666, "creating");
  try {
    file.WriteAll(contents.data(), contents.size());
    file.Sync();
    file.Close();
  } catch (const RunTimeError&) {
    unlink(name.c_str());
    throw;
  }
}

// The count's first: a count temporary alone would mean the records were
// committed.
void DiscardTemporaries(const FileReplacement& records, const FileReplacement& count) {
  count.Discard();
  records.Discard();
}

void SettleTemporaries() {
  const FileReplacement records(RecordsFileName), count(CountFileName);
  switch (FindStoppedSave({})) {
    case StoppedSave::None:
      break;
    case StoppedSave::Unfinished:
      DiscardTemporaries(records, count);
      break;
    case StoppedSave::CountPending:
      count.Commit();
      break;
  }
}

struct Presence {
  bool records, count;
};

Presence Present(const std::string& folder) {
  return {FileExists(CatalogueFilePath(folder, RecordsFileName).c_str()),
          FileExists(CatalogueFilePath(folder, CountFileName).c_str())};
}

// Goes by what was found before: when a fault misled that look, the
// exclusive create meets the file instead of passing it over.
void CreateAbsent(const std::string& folder, Presence had) {
  if (!had.records) {
    ProgramState blank;
    AllocateCatalogue(blank);
    CreateFile(CatalogueFilePath(folder, RecordsFileName), StoredRecords(blank));
  }
  if (!had.count) {
    const auto zero = CountBytes(0);
    CreateFile(CatalogueFilePath(folder, CountFileName), {zero.data(), zero.size()});
  }
}

}  // namespace

std::string CatalogueFilePath(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::int16_t CountFromBytes(unsigned char low, unsigned char high) {
  return static_cast<std::int16_t>(low | high << 8);
}

// The records temporary is committed first, and the count temporary is
// complete before that: a records temporary still present means the save
// never committed; a count temporary alone means only its rename is missing.
StoppedSave FindStoppedSave(const std::string& folder) {
  if (FileReplacement(CatalogueFilePath(folder, RecordsFileName)).Pending())
    return StoppedSave::Unfinished;
  if (FileReplacement(CatalogueFilePath(folder, CountFileName)).Pending())
    return StoppedSave::CountPending;
  return StoppedSave::None;
}

void LoadCatalogue(ProgramState& s) {
  SettleTemporaries();
  const Presence had = Present({});
  if (had.records) ReadFile(RecordsFileName, O_RDWR, &s.Movies[1], RecordsFileSize);
  s.MovieCount = had.count ? ReadCount(CountFileName, O_RDWR) : 0;
  CreateAbsent({}, had);
}

void ReadCatalogue(ProgramState& s, const std::string& folder) {
  ReadFile(CatalogueFilePath(folder, RecordsFileName), O_RDONLY, &s.Movies[1], RecordsFileSize);
  s.MovieCount = ReadCount(CatalogueFilePath(folder, CountFileName), O_RDONLY);
}

void CreateMissingFiles(const std::string& folder) { CreateAbsent(folder, Present(folder)); }

void WriteCatalogue(const ProgramState& s, const std::string& folder) {
  const FileReplacement records(CatalogueFilePath(folder, RecordsFileName));
  const FileReplacement count(CatalogueFilePath(folder, CountFileName));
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
  // The temporaries are whole and flushed, the pair not yet touched.
  const int keep = KeptCopiesWanted();
  if (keep > 0) KeepCopyOfPair(folder);
  // A failed rename may still have happened: the temporaries stay for the
  // next start to settle.
  records.Commit();
  count.Commit();
  if (keep > 0) RotateKeptCopies(folder, keep);
}
