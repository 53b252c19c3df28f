#pragma once
// The commands that write the pair hold the program's own lock on it.

#include <ostream>

#include "catalogue/CatalogueLock.h"

// 0 when the lock is held (or the folder offers none, which is said on
// err); otherwise says who holds it and returns the status to end with.
int RefusedLock(const CatalogueLock& lock, std::ostream& err);
