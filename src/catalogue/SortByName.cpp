#include "catalogue/SortByName.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool NameBefore(const Text<40>& a, const Text<40>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = std::memcmp(a.chars, b.chars, n);
  return c != 0 ? c < 0 : a.size() < b.size();
}

namespace {

// Moves the record of slot from[k] to slot k + 1 for every k, following
// each cycle of the permutation with one spare record. The index ends as
// the identity.
void Permute(std::vector<MovieRec>& movies, std::vector<std::int16_t>& from) {
  const auto size = static_cast<std::int16_t>(from.size());
  for (std::int16_t start = 1; start <= size; ++start) {
    if (from[start - 1] == start) continue;
    const MovieRec spare = movies[start];
    std::int16_t to = start;
    while (from[to - 1] != start) {
      const std::int16_t source = from[to - 1];
      movies[to] = movies[source];
      from[to - 1] = to;
      to = source;
    }
    movies[to] = spare;
    from[to - 1] = to;
  }
}

}  // namespace

// The catalogue is usually in order but for the movies just entered at its
// end: the ordered run at the front is kept as it is, only the rest is
// sorted, and the two are merged, so that such a sort costs little more
// than one look along the names.
void SortByName(Catalogue& s, std::int16_t n) {
  if (n < 2) return;
  std::vector<MovieRec>& movies = s.Movies;
  std::int16_t ordered = 1;
  while (ordered < n && !NameBefore(movies[ordered + 1].Name, movies[ordered].Name)) ++ordered;
  if (ordered >= n) return;

  // from[k] is the slot whose record goes to slot k + 1. The slot number
  // breaks ties, which makes the unstable sort give the stable order.
  std::vector<std::int16_t> from(static_cast<std::size_t>(n));
  for (std::int16_t slot = ordered + 1; slot <= n; ++slot) from[slot - 1] = slot;
  std::sort(from.begin() + ordered, from.end(), [&](std::int16_t a, std::int16_t b) {
    if (NameBefore(movies[a].Name, movies[b].Name)) return true;
    return !NameBefore(movies[b].Name, movies[a].Name) && a < b;
  });

  // The ordered run is slots 1..ordered, so it needs no room in the index:
  // the merge writes at most as far as it has read from the rest, and a tie
  // goes to the run, whose slots come first.
  std::int16_t run = 1;
  std::size_t rest = static_cast<std::size_t>(ordered), out = 0;
  while (run <= ordered) {
    if (rest < from.size() && NameBefore(movies[from[rest]].Name, movies[run].Name))
      from[out++] = from[rest++];
    else
      from[out++] = run++;
  }
  Permute(movies, from);
}
