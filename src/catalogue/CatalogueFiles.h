#pragma once
// The catalogue loaded from its pair of files (PairFiles.h) and saved back
// to them.

#include <cstdint>

#include "base/Settings.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/Journal.h"
#include "catalogue/PairFiles.h"

// Under the session lock: finishes or removes what a stopped save left,
// then reads both files into the allocated table. A missing file, and a
// vcr.dat left empty by a first start that was stopped, is made as a save
// makes it; an empty vcr.dat beside a count above 0 is short. A short
// file is error 100, and so is a pair whose two files come from two saves
// (PairRecord.h); a stored count outside 0..MaxMovies
// is error 201. A failure leaves every existing file as it was.
// The pair a journal's replay replaces is kept as a save keeps it.
void LoadCatalogue(Catalogue& s, const CatalogueLock& lock, int keptCopies = DefaultKeptCopies);

// Writes slots 1..MaxMovies and MovieCount over both files in place (a
// longer file's tail stays) so that the next start finds the old pair or
// the new pair. The count file must exist unless told otherwise. The pair
// replaced becomes a kept copy (KeptCopies.h), the newest keptCopies kept.
void WriteCatalogue(const Catalogue& s, const CatalogueLock& lock,
                    MissingCount count = MissingCount::IsError, int keptCopies = DefaultKeptCopies);

// Reads the pair as the next start would find it, beside a running
// program: waits for a save under way, as long as wait allows, and takes
// the pair of a complete journal of ours. Creates nothing: a missing file
// is error 2, the rest fails as LoadCatalogue does.
void ReadCatalogue(Catalogue& s, const std::string& folder, const PairLockWait& wait = {});

// The table's slots 1..MaxMovies and count as the files store them.
PairBytes StoredPair(const Catalogue& s);
