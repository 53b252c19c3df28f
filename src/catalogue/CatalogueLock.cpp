/*
 * Keeps two programs off one catalogue with two kinds of lock. CatalogueLock holds an flock on the
 * records file for the session: the constructor tries it when the file exists, and records() opens
 * or makes the file when first needed. The outcome is kept in status_ and holder_, from which the
 * messages are built. LockPair puts a separate lock on the count file, shared by readers and
 * exclusive for a writer, and waits for it within a bound.
 */
#include "catalogue/CatalogueLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/RunTimeError.h"
#include "catalogue/PairFiles.h"

namespace {

constexpr std::chrono::milliseconds LockRetry{20};

// /proc/locks names each lock's holder and file: "1: FLOCK  ADVISORY
// WRITE 4711 08:01:1234 0 EOF", the device in hexadecimal.
pid_t FindHolder(const struct stat& st) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, kind, mode, access, where;
    pid_t pid = 0;
    // A line with "->" shows a process waiting for a lock, not its holder.
    if (!(words >> number >> kind) || kind == "->") continue;
    if (!(words >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
    std::istringstream device(where);
    unsigned maj = 0, min = 0;
    unsigned long ino = 0;
    char colon1 = 0, colon2 = 0;
    // For "08:01:1234" this reads major 8 and minor 1 in hexadecimal, then inode 1234 in decimal.
    device >> std::hex >> maj >> colon1 >> min >> colon2 >> std::dec >> ino;
    if (maj == major(st.st_dev) && min == minor(st.st_dev) && ino == st.st_ino) return pid;
  }
  // No match gives 0, which BusyMessage words as "another program".
  return 0;
}

std::string FolderName(const std::string& folder) {
  char resolved[PATH_MAX];
  const std::string named = folder.empty() ? "." : folder;
  return realpath(named.c_str(), resolved) ? resolved : named;
}

}  // namespace

CatalogueLock::CatalogueLock(std::string folder) : folder_(std::move(folder)) {
  // A missing file is left missing here, so constructing the lock creates nothing.
  if (!FileMissing(CatalogueFilePath(folder_, RecordsFileName), true)) Open(0, "opening");
}

const PosixFile& CatalogueLock::records() const {
  // A file the constructor opened is handed back as it is, even when its lock was found busy, so
  // callers must look at status() first.
  if (!records_) {
    // A symbolic link that names no file has that file made, and kept.
    created_ = FileMissing(CatalogueFilePath(folder_, RecordsFileName), false);
    Open(O_CREAT, created_ ? "creating" : "opening");
    if (status_ == Status::Busy)
      throw RunTimeError(CatalogueBusyStatus,
                         std::string("locking ") + RecordsFileName + ": " + BusyMessage(*this));
  }
  return *records_;
}

void CatalogueLock::Release() {
  // Closing the descriptor gives up the flock too.
  if (records_) records_->Close();
  records_.reset();
}

void CatalogueLock::Open(int flags, const char* verb) const {
  const std::string path = CatalogueFilePath(folder_, RecordsFileName);
  // A FIFO must not hold the start up, and O_CREAT follows a symbolic link
  // that names no file to make that file.
  records_.emplace(OpenRegularFile(path, path, O_RDWR | flags, 0666, verb));
  const struct stat st = records_->Status();
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // program to end.
  if (flock(records_->fd(), LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    status_ = Status::Busy;
    holder_ = FindHolder(st);
  } else if (errno == ENOLCK) {
    // Where the filesystem has no locks the file stays open and the session goes on unlocked.
    status_ = Status::Unsupported;
  } else {
    FailWith(errno, FileAction::Open, "locking " + path);
  }
}

std::string BusyMessage(const CatalogueLock& lock) {
  return "the catalogue in " + FolderName(lock.folder()) + " is in use by " +
         (lock.holder() > 0 ? "process " + std::to_string(lock.holder())
                            : std::string("another program")) +
         "; it is left as it is";
}

std::string NoLocksMessage(const CatalogueLock& lock) {
  return "the folder " + FolderName(lock.folder()) +
         " offers no file locks: nothing keeps a second program off this catalogue";
}

bool LockPair(const PosixFile& count, PairAccess access, const PairLockWait& wait) {
  // Zeroing matters: a length of 0 reaches to the end of the file, and F_OFD_SETLK requires l_pid
  // to be 0.
  struct flock range {};
  range.l_type = access == PairAccess::Write ? F_WRLCK : F_RDLCK;
  range.l_whence = SEEK_SET;  // the whole file, however it grows
  const auto until = std::chrono::steady_clock::now() + wait.bound;
  for (;;) {
    // This lock belongs to the open file description, so closing another descriptor of the same
    // file does not drop it, as it would a classic fcntl lock.
    if (fcntl(count.fd(), F_OFD_SETLK, &range) == 0) return true;
    // Without locks the pair is worked on as before.
    if (errno == ENOLCK || errno == EINVAL) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR)
      FailWith(errno, FileAction::Open, std::string("locking ") + CountFileName);
    if (wait.checkStop) wait.checkStop();
    // Tested after a try, so even a bound of 0 makes one attempt.
    if (std::chrono::steady_clock::now() >= until) {
      // The seconds are rounded up: a bound of 1500 ms is told as 2 s.
      if (wait.tell)
        wait.tell("another process has held a lock on " + std::string(CountFileName) + " for " +
                  std::to_string((wait.bound.count() + 999) / 1000) +
                  " s; the save goes on without it");
      return false;
    }
    std::this_thread::sleep_for(LockRetry);
  }
}
