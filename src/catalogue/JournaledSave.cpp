#include "catalogue/JournaledSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "base/RunTimeError.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/PairFiles.h"
#include "catalogue/PairRecord.h"

namespace {

// The folder refuses new files, lacks the room for them or cannot make
// them durable: the save goes on without a journal.
bool NoJournalHere(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EINVAL:
    case ENOTSUP: return true;
    default: return false;
  }
}

PosixFile OpenCount(const std::string& folder, MissingCount how) {
  const int create = how == MissingCount::IsMade ? O_CREAT : 0;
  const std::string path = CatalogueFilePath(folder, CountFileName);
  return OpenRegularFile(path, path, O_RDWR | create, 0666);
}

// Returns 0 or the errno of the step that failed.
int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int WriteAndFlush(int fd, std::string_view bytes) {
  int err = WriteWhole(fd, bytes);
  if (err == 0 && fsync(fd) != 0) err = errno;
  return err;
}

// Fails as MakeJournal would, or returns nullopt where the folder takes no
// journal.
std::optional<std::string> NoJournal(int err, const std::string& place) {
  if (NoJournalHere(err)) return std::nullopt;
  FailWith(err, FileAction::Write, place);
}

// A journal under a name of its own from the start: a stop part-way leaves
// one of ours cut short, which start-up removes, or an empty file, which
// it cannot tell from a stray.
std::optional<std::string> MakeNamedJournal(const std::string& folder, const std::string& bytes) {
  for (const std::string& path : JournalPaths(folder)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return NoJournal(errno, "creating " + path);
    int err = WriteAndFlush(fd, bytes);
    if (close(fd) != 0 && err == 0) err = errno;
    if (err == 0) err = TryFlushFolder(folder);
    if (err == 0) return path;
    unlink(path.c_str());
    return NoJournal(err, "writing " + path);
  }
  return std::nullopt;  // strays hold every name
}

// The journal is written and flushed before it gets a name, where the
// filesystem offers files without one: no stop leaves part of it. A stray
// under a name makes the save try the next. Returns its path, or nullopt
// where this folder takes none.
std::optional<std::string> MakeJournal(const std::string& folder, const PairBytes& pair) {
  const std::string bytes = JournalBytes(pair);
  const std::string first = JournalPaths(folder).front();
  const int fd =
      open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
      return MakeNamedJournal(folder, bytes);
    return NoJournal(errno, "creating " + first);
  }
  int err = WriteAndFlush(fd, bytes);
  std::optional<std::string> named;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (const std::string& path : err == 0 ? JournalPaths(folder) : std::vector<std::string>{}) {
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      named = path;
      break;
    }
    if (errno != EEXIST) {
      err = errno;
      break;
    }
  }
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && named) err = TryFlushFolder(folder);
  if (err == 0) return named;  // nullopt: strays hold every name
  if (named) unlink(named->c_str());
  if (err == ENOENT && !named) return MakeNamedJournal(folder, bytes);  // no /proc to name it by
  return NoJournal(err, "writing " + first);
}

// Without a journal a filesystem that cannot flush is let be: the save
// then is what it can be there.
void OverwriteInPlace(const PosixFile& records, const PosixFile& count, const PairBytes& pair,
                      bool journaled) {
  records.Seek(0);
  records.WriteAll(pair.records.data(), pair.records.size());
  records.Sync(!journaled);
  count.Seek(0);
  count.WriteAll(pair.count.data(), pair.count.size());
  count.Sync(!journaled);
}

void RemoveJournal(const std::string& path, const std::string& folder) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT)
    FailWith(errno, FileAction::Write, "removing " + path);
  FlushFolder(folder, "removing " + path);
}

// The file locked at start-up is written only while its name still leads
// to it and may be written: one removed, replaced or made read-only since
// stops the save as opening it again would.
void CheckStillThere(const CatalogueLock& lock) {
  const struct stat held = lock.records().Status();  // made here at a first start
  const std::string path = CatalogueFilePath(lock.folder(), RecordsFileName);
  struct stat named;
  if (stat(path.c_str(), &named) != 0) FailWith(errno, FileAction::Open, "opening " + path);
  if (!S_ISREG(named.st_mode))
    throw RunTimeError(Exit::AccessDenied, "opening " + path + ": not a regular file");
  if (named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    throw RunTimeError(Exit::AccessDenied, "opening " + path + ": not the file locked at start-up");
  if (access(path.c_str(), W_OK) != 0) FailWith(errno, FileAction::Open, "opening " + path);
}

// Whether the save that left this journal began to write over the pair,
// or kept it: the pair on disk is then no pair of the user's to keep.
bool AlreadyKept(const CatalogueLock& lock, const PairBytes& journaled) {
  if (lock.records().Status().st_size < static_cast<off_t>(RecordsFileSize)) return true;
  std::string records(RecordsFileSize, '\0');
  lock.records().Seek(0);
  lock.records().ReadExactly(records.data(), records.size());
  if (records == journaled.records) return true;
  const std::vector<KeptCopy> copies = ListKeptCopies(lock.folder());
  return !copies.empty() && copies.front().replacedBy == PairChecksum(journaled);
}

// A complete journal of ours is written over the pair, the pair it
// replaces kept first, and every journal of ours goes: a save leaves at
// most one behind, and the next finds none of its own in its way.
void SettleUnderLock(const CatalogueLock& lock, const PosixFile& count, int keep) {
  const std::vector<JournalFound> found = FindJournals(lock.folder());
  std::optional<std::string> kept;
  if (const auto complete = CompleteJournal(found)) {
    if (keep > 0 && !AlreadyKept(lock, complete->pair))
      kept = KeepCopyOfPair(lock.folder(), PairChecksum(complete->pair));
    RecordPair(lock.folder(), complete->pair);
    OverwriteInPlace(lock.records(), count, complete->pair, true);
  }
  for (const JournalFound& j : found)
    if (j.kind != JournalKind::Stray) RemoveJournal(j.path, lock.folder());
  if (kept) RotateKeptCopies(lock.folder(), keep, *kept);
}

}  // namespace

void SavePair(const CatalogueLock& lock, const PairBytes& pair, MissingCount how, int keptCopies) {
  CheckStillThere(lock);
  const std::string countPath = CatalogueFilePath(lock.folder(), CountFileName);
  // A pair this save makes from nothing (a first start, a first import) is
  // none of the user's: a failure leaves none of it behind, nor a journal
  // that would make it at the next start.
  const bool fromNothing =
      lock.created() && lock.records().Status().st_size == 0 && FileMissing(countPath, false);
  std::optional<std::string> journal;
  try {
    PosixFile count = OpenCount(lock.folder(), how);
    LockPair(count, PairAccess::Write, lock.pairWait());
    SettleUnderLock(lock, count, keptCopies);
    journal = MakeJournal(lock.folder(), pair);
    // With a journal, recorded before either file changes, as the next
    // start writes the journal's pair whatever stops this; without one, no
    // record until both are written, so that a stop leaves none.
    if (journal)
      RecordPair(lock.folder(), pair);
    else
      RemovePairRecord(lock.folder());
    // The journal is durable, or none could be made: the pair it replaces
    // is kept, where there is room beside the journal, before the catalogue
    // files are touched. A fault from here on leaves the journal for the
    // next start to write again.
    const std::optional<std::string> kept =
        keptCopies > 0 ? KeepCopyOfPair(lock.folder(), PairChecksum(pair)) : std::nullopt;
    OverwriteInPlace(lock.records(), count, pair, journal.has_value());
    if (!journal) RecordPair(lock.folder(), pair);
    // Committed: the pair on disk is the new one.
    if (journal) RemoveJournal(*journal, lock.folder());
    count.Close();
    if (keptCopies > 0) RotateKeptCopies(lock.folder(), keptCopies, kept.value_or(""));
  } catch (const RunTimeError&) {
    if (fromNothing) {
      if (journal) unlink(journal->c_str());
      unlink(countPath.c_str());
      RemovePairRecord(lock.folder());
      unlink(CatalogueFilePath(lock.folder(), RecordsFileName).c_str());
      TryFlushFolder(lock.folder());
    }
    throw;
  }
}

void SettleJournals(const CatalogueLock& lock, int keptCopies) {
  if (FindJournals(lock.folder()).empty()) return;
  PosixFile count = OpenCount(lock.folder(), MissingCount::IsMade);
  LockPair(count, PairAccess::Write, lock.pairWait());
  SettleUnderLock(lock, count, keptCopies);
  count.Close();
}
