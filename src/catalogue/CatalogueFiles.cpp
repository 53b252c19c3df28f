/*
 * Moves the catalogue between memory and its two files. LoadCatalogue settles leftover journals
 * under the session lock, reads or makes the pair and, on an error, removes what this start made;
 * ReadCatalogue reads beside a running program and writes nothing. Both check the count's range
 * and refuse a torn pair. StoredPair gives the bytes that saving and the torn-pair check share.
 * The table must be allocated first, because records are copied straight into the memory from slot
 * 1 on.
 */
#include "catalogue/CatalogueFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/JournaledSave.h"
#include "catalogue/PairRecord.h"

namespace {

std::string CountBytes(std::int16_t count) {
  // The low byte comes first: 2500 is 0x09C4 and is stored as C4 09.
  const auto bits = static_cast<std::uint16_t>(count);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::int16_t CheckedCount(const std::string& name, std::string_view bytes) {
  const std::int16_t count =
      CountFromBytes(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
  if (count < 0 || count > MaxMovies)
    throw RunTimeError(Exit::CountOutOfRange, "reading " + name + ": the count " +
                                                  std::to_string(count) + " lies outside 0 to " +
                                                  std::to_string(MaxMovies));
  return count;
}

std::optional<PosixFile> OpenIfPresent(const std::string& name, const std::string& path,
                                       int flags) {
  if (FileMissing(path, true)) return std::nullopt;
  return OpenRegularFile(name, path, flags);
}

std::int16_t ReadCount(const PosixFile& file, const std::string& name) {
  std::array<char, CountFileSize> bytes;
  file.ReadExactly(bytes.data(), bytes.size());
  return CheckedCount(name, {bytes.data(), bytes.size()});
}

void ReadOrMake(Catalogue& s, const CatalogueLock& lock, int keptCopies) {
  // This must come before the files are looked at, since finishing a stopped save can change both
  // of them.
  SettleJournals(lock, keptCopies);
  const bool haveRecords = lock.records().Status().st_size > 0;
  if (haveRecords) {
    lock.records().Seek(0);
    lock.records().ReadExactly(&s.Movies[1], RecordsFileSize);
  }
  const std::string countPath = CatalogueFilePath(lock.folder(), CountFileName);
  std::optional<PosixFile> count = OpenIfPresent(countPath, countPath, O_RDWR);
  // A missing count file reads as 0 movies, and the save at the end then makes it.
  s.MovieCount = count ? ReadCount(*count, countPath) : 0;
  if (count) count->Close();
  // An empty vcr.dat is one a stopped first start left only when nothing
  // counts movies in it: beside a count above 0 it is a file cut short.
  if (!haveRecords && !lock.created() && s.MovieCount > 0)
    throw RunTimeError(Exit::FileTooShort,
                       "reading " + CatalogueFilePath(lock.folder(), RecordsFileName));
  // The check needs both files as read; when either was missing or empty there is no pair to
  // compare, and one is written instead, with no copy kept.
  if (haveRecords && count) RefuseTornPair(lock.folder(), StoredPair(s));
  if (!haveRecords || !count) SavePair(lock, StoredPair(s), MissingCount::IsMade, 0);
}

}  // namespace

PairBytes StoredPair(const Catalogue& s) {
  return {std::string(reinterpret_cast<const char*>(&s.Movies[1]), RecordsFileSize),
          CountBytes(s.MovieCount)};
}

void LoadCatalogue(Catalogue& s, const CatalogueLock& lock, int keptCopies) {
  const std::string countPath = CatalogueFilePath(lock.folder(), CountFileName);
  // Noted before anything is made, so that a failure removes new files and spares old ones. Links
  // are not followed: one that names no file counts as present and is not unlinked.
  const bool countAbsent = FileMissing(countPath, false);
  const bool recordAbsent =
      FileMissing(CatalogueFilePath(lock.folder(), PairRecordFileName), false);
  try {
    ReadOrMake(s, lock, keptCopies);
  } catch (const RunTimeError&) {
    // A start that stops leaves none of the files it made, which could
    // stop later starts half made.
    if (lock.created() && lock.status() != CatalogueLock::Status::Busy)
      unlink(CatalogueFilePath(lock.folder(), RecordsFileName).c_str());
    if (countAbsent) unlink(countPath.c_str());
    if (recordAbsent) RemovePairRecord(lock.folder());
    throw;
  }
}

void WriteCatalogue(const Catalogue& s, const CatalogueLock& lock, MissingCount count,
                    int keptCopies) {
  SavePair(lock, StoredPair(s), count, keptCopies);
}

void ReadCatalogue(Catalogue& s, const std::string& folder, const PairLockWait& wait) {
  const std::string recordsPath = CatalogueFilePath(folder, RecordsFileName);
  const std::string countPath = CatalogueFilePath(folder, CountFileName);
  const PosixFile records = OpenRegularFile(recordsPath, recordsPath, O_RDONLY);
  const PosixFile count = OpenRegularFile(countPath, countPath, O_RDONLY);
  // The lock is taken before the journals are searched, so that a save under way is waited for and
  // not read half done.
  LockPair(count, PairAccess::Read, wait);
  // A complete journal holds the newer pair, which the next start would put in place, so it is
  // taken over the files themselves. Its count is still checked for range.
  if (const auto journal = CompleteJournal(FindJournals(folder))) {
    std::memcpy(&s.Movies[1], journal->pair.records.data(), RecordsFileSize);
    s.MovieCount = CheckedCount(journal->path, journal->pair.count);
    return;
  }
  records.ReadExactly(&s.Movies[1], RecordsFileSize);
  s.MovieCount = ReadCount(count, countPath);
  RefuseTornPair(folder, StoredPair(s));
}
