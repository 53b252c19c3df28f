#pragma once
// Whether a file beside the catalogue may be taken as one of ours: the
// files a save leaves (its journal) are read into the catalogue, so they
// are trusted only as far as the catalogue itself is. A neighbour in a
// shared sticky folder can plant a file there but never one that passes.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// True when `file` (as fstat gives it) is a regular file with one link,
// its owner may write both catalogue files in folder, and nobody who may
// not write them may write it. A missing catalogue file trusts nothing.
// Groups are taken from the user database; ACLs are not looked at.
bool WrittenOnlyByPairWriters(const struct stat& file, const std::string& folder);
