#pragma once
// The three-way merge of two catalogues edited apart from their common
// ancestor: what changed on one side only arrives, what changed on both
// differently is a conflict, settled one way only when asked.

#include <optional>
#include <string>
#include <vector>

#include "csv/MatchMovies.h"

enum class Side { Ours, Theirs };

struct FieldConflict {
  int field;
  std::string ours, theirs;  // the texts as stored
};

struct MovieConflict {
  MovieRec movie;                 // as the ancestor had it, or as added
  std::optional<Side> removedBy;  // changed on one side and removed on the other
  std::vector<FieldConflict> fields;
};

struct MergeOutcome {
  MovieList movies;                      // in the program's name order
  std::vector<MovieConflict> conflicts;  // in name order
  bool oursKept = false;                 // the merge is ours, record for record
};

// Merges ours and theirs from base. A movie changed on both sides keeps
// each field one side changed; a field changed differently on both, a
// movie changed on one side and removed on the other, and one name added
// on both sides with different fields are conflicts, settled by `prefer`
// when given (and still listed). A movie's bytes, spare bytes included,
// come whole from the side whose version is kept; where both changed it,
// ours with the fields theirs changed.
MergeOutcome MergeCatalogues(const MovieList& base, const MovieList& ours, const MovieList& theirs,
                             std::optional<Side> prefer);

// One line for each conflict: the movie, then each field with both values,
// or which side removed it.
std::vector<std::string> ConflictLines(const std::vector<MovieConflict>& conflicts);
