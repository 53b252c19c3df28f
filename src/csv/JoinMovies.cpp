/*
 * Builds the joined list aside, sorts it by name and only then writes it over the catalogue's
 * slots, which count from 1. Whole movies are compared through a key made of all their fields, and
 * a set of those keys finds the repeats when merging.
 */
#include "csv/JoinMovies.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"

namespace {

// The nine texts, each after its length, so that no two movies share one.
std::string WholeMovie(const MovieRec& m) {
  std::string key;
  for (int f = 0; f < FieldCount; ++f) {
    const std::string_view text = FieldText(m, f);
    // Without lengths, "AB","C" and "A","BC" would both read "ABC"; with them the keys are 2AB1C
    // and 1A2BC.
    key += static_cast<char>(text.size());
    key += text;
  }
  return key;
}

struct Entry {
  MovieRec movie;
  bool added;
};

}  // namespace

bool SameMovie(const MovieRec& a, const MovieRec& b) { return WholeMovie(a) == WholeMovie(b); }

Joined JoinMovies(Catalogue& s, const std::vector<TableMovie>& movies, bool merge) {
  Joined joined;
  std::vector<Entry> entries;
  std::unordered_set<std::string> there;
  if (merge)
    for (int slot = 1; slot <= s.MovieCount; ++slot) {
      entries.push_back({s.Movies[slot], false});
      there.insert(WholeMovie(s.Movies[slot]));
    }
  for (const TableMovie& m : movies) {
    // The insert tests and records in one step, so a movie that comes twice in the table is added
    // once.
    if (merge && !there.insert(WholeMovie(m.movie)).second) {
      ++joined.skipped;
      continue;
    }
    entries.push_back({m.movie, true});
    ++joined.added;
  }
  joined.holds = static_cast<int>(entries.size());
  // Nothing in s has changed yet; holds tells the caller by how much the result is too large.
  if (joined.holds > MaxMovies) return joined;

  // Being stable, the sort keeps stored movies ahead of added ones of equal name, and the table's
  // rows in their order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return NameBefore(a.movie.Name, b.movie.Name);
  });
  ClearBlankMovie(s);
  // Slots past the new end are blanked while MovieCount still has the old value: going from 10
  // movies to 3 blanks slots 4 to 10.
  for (int slot = joined.holds + 1; slot <= s.MovieCount; ++slot) s.Movies[slot] = s.BlankMovie;
  for (int k = 0; k < joined.holds; ++k) {
    s.Movies[k + 1] = entries[k].movie;
    if (entries[k].added) joined.addedSlots.push_back(k + 1);
  }
  s.MovieCount = static_cast<std::int16_t>(joined.holds);
  return joined;
}
