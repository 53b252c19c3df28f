#pragma once
// Writing the pair so that the files keep their inode (hard links, owner,
// mode, ACLs and extended attributes stay) and the next start finds the
// old pair or the new pair, never a mix: the new contents go to a journal
// first, then over the files in place. Where the folder takes no journal
// (no new files, too little room, no flush), the files are overwritten in
// place without one, which a stop part-way can leave mixed.

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/Journal.h"

// Whether the pair a write replaces becomes a kept copy (KeptCopies.h):
// every save's does; the files a start makes replace nothing of the user's.
enum class ReplacedPair { Kept, NotKept };

// Writes the pair under the session lock, holding the short lock on the
// count file while it writes; a journal of ours a stopped save left is
// settled first.
void SavePair(const CatalogueLock& lock, const PairBytes& pair, MissingCount count,
              ReplacedPair replaced = ReplacedPair::Kept);

// Under the session lock: writes the pair of a complete journal of ours in
// place, the pair it replaces kept first, and removes every journal of
// ours. Strays (Journal.h) stay and are never read.
void SettleJournals(const CatalogueLock& lock);
