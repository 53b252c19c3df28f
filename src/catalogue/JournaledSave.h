#pragma once
// Writing the pair so that the files keep their inode (hard links, owner,
// mode, ACLs and extended attributes stay) and the next start finds the
// old pair or the new pair, never a mix: the new contents go to a journal
// first, then over the files in place. Where the folder takes no journal
// (no new files, too little room, no flush), the files are overwritten in
// place without one, which a stop part-way can leave mixed.

#include "catalogue/CatalogueLock.h"
#include "catalogue/Journal.h"
#include "catalogue/PairFiles.h"

// Writes the pair under the session lock, holding the short lock on the
// count file while it writes; a journal of ours a stopped save left is
// settled first. The pair it replaces becomes a kept copy (KeptCopies.h),
// the newest keptCopies kept; the files a start makes replace nothing of
// the user's and pass 0.
void SavePair(const CatalogueLock& lock, const PairBytes& pair, MissingCount how, int keptCopies);

// Under the session lock: writes the pair of a complete journal of ours in
// place, the pair it replaces kept first, and removes every journal of
// ours. Strays (Journal.h) stay and are never read.
// The newest keptCopies kept copies stay.
void SettleJournals(const CatalogueLock& lock, int keptCopies);
