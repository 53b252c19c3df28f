/*
 * Turns the state of the catalogue lock into an exit status, 0 also where locks are unsupported,
 * with the messages on err.
 */
#include "csv/LockedPair.h"

#include "csv/ToolStatus.h"

int RefusedLock(const CatalogueLock& lock, std::ostream& err) {
  switch (lock.status()) {
    case CatalogueLock::Status::Held: return 0;
    case CatalogueLock::Status::Unsupported:
      err << ToolName << ": " << NoLocksMessage(lock) << "\n";
      return 0;
    case CatalogueLock::Status::Busy: break;
  }
  err << ToolName << ": " << BusyMessage(lock) << "\n";
  return StatusBusy;
}

PairLockWait ToolLockWait(std::ostream& err) {
  PairLockWait wait;
  // The callback keeps a reference to err, so the stream must outlive the returned wait.
  wait.tell = [&err](const std::string& line) { err << ToolName << ": " << line << "\n"; };
  return wait;
}
