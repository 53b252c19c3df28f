#pragma once
// Which movie of one catalogue is which of another: the pairing a merge
// and a summary of changes work from. A movie keeps its name unless it was
// renamed; two of one name are told apart by how much else they share.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/MovieRec.h"

// The stored movies of a catalogue, slot 1 first.
using MovieList = std::vector<MovieRec>;

enum class Renames { Followed, NotFollowed };

// For each movie of a, the index in b of the same movie, or nullopt.
// Movies identical in every field pair first, then movies of one name, the
// pair that shares the most fields first (slot order breaks ties). Then,
// when renames are followed, a movie whose name alone changed: the only
// one left in a and the only one left in b whose eight other fields are
// those same texts, not all empty.
std::vector<std::optional<std::size_t>> MatchMovies(const MovieList& a, const MovieList& b,
                                                    Renames renames);

// How b differs from a: "2 movies added, 1 changed", "no movie changed".
std::string ChangeSummary(const MovieList& a, const MovieList& b);

// The stored movies of a loaded catalogue.
MovieList StoredMovies(const Catalogue& s);

// Makes `movies` the catalogue's movies, slot 1 first, blanking the slots
// they no longer fill; the slots above the old count stay as they were.
void PutMovies(Catalogue& s, const MovieList& movies);
