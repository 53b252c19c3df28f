#pragma once
// One program per catalogue: an exclusive flock on vcr.dat, held on a
// descriptor kept open for the whole session, so the kernel drops it
// however the process ends. A save also holds a short lock on nmbvcr.dat
// while it writes, which readers of the pair wait for.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/ExitStatuses.h"
#include "base/PosixFile.h"

// A wait for another process's short lock on the pair. A reader's lock is
// a courtesy, not a right to stop the owner's save: after the bound the
// save goes on without it and says so.
struct PairLockWait {
  std::chrono::milliseconds bound = std::chrono::seconds(10);
  // Asked between tries, at least every 50 ms; throws to end the wait (a
  // signal arrived).
  std::function<void()> checkStop;
  // Told a line when the bound ran out.
  std::function<void(const std::string&)> tell;
};

class CatalogueLock {
 public:
  enum class Status {
    Held,
    Busy,         // another process holds it: nothing was changed
    Unsupported,  // the filesystem offers no locks (ENOLCK): held by nobody
  };

  // Opens vcr.dat in folder for reading and writing and locks it. A file
  // that is not a regular file is error 5, never a wait. A missing one
  // (or a symbolic link that names no file yet) is made, empty, and locked
  // when it is first needed, so that a start refused for another reason
  // leaves no file behind.
  explicit CatalogueLock(std::string folder);

  Status status() const { return status_; }
  // The process holding a Busy lock, as /proc/locks tells it; 0 unknown.
  pid_t holder() const { return holder_; }
  const std::string& folder() const { return folder_; }
  // True when vcr.dat was not there and opening it made it.
  bool created() const { return created_; }
  // vcr.dat, open for the whole session. Making it finds it Busy when a
  // program started beside this one made it first: that is error 75.
  const PosixFile& records() const;
  // Closes vcr.dat, checked, which drops the lock.
  void Release();
  // How a save under this lock waits for the short lock.
  const PairLockWait& pairWait() const { return pairWait_; }
  void SetPairWait(PairLockWait wait) { pairWait_ = std::move(wait); }

 private:
  std::string folder_;
  void Open(int flags, const char* verb) const;

  mutable std::optional<PosixFile> records_;
  mutable Status status_ = Status::Held;
  mutable bool created_ = false;
  mutable pid_t holder_ = 0;
  PairLockWait pairWait_;
};

// The line that says why a program refuses a catalogue another one holds.
std::string BusyMessage(const CatalogueLock& lock);
// The line that says a catalogue is worked on without a lock.
std::string NoLocksMessage(const CatalogueLock& lock);
// The status a program ends with when it refuses a busy catalogue.
inline constexpr int CatalogueBusyStatus = Exit::CatalogueBusy;

// The short lock on the count file: a writer's excludes readers and other
// writers, and each waits for the other, as long as wait allows. Dropped
// when the file is closed. False when the bound ran out unlocked.
enum class PairAccess { Read, Write };
bool LockPair(const PosixFile& count, PairAccess access, const PairLockWait& wait = {});
