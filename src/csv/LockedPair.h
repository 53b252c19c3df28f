#pragma once
// The commands that write the pair hold the program's own lock on it.

#include <ostream>

#include "catalogue/CatalogueLock.h"

// 0 when the lock is held (or the folder offers none, which is said on
// err); otherwise says who holds it and returns the status to end with.
int RefusedLock(const CatalogueLock& lock, std::ostream& err);

// How the tool's saves wait for another's short lock: the bound, then a
// line on err.
PairLockWait ToolLockWait(std::ostream& err);
