/*
 * Pairs the movies of two lists and builds on that pairing. MatchMovies groups both lists by name,
 * lets PairOneName settle each group, and hands what is left to FollowRenames when asked. The
 * shared result is one vector indexed by positions in a and holding positions in b; no position of
 * b is given out twice. ChangeSummary counts from it, while StoredMovies and PutMovies carry
 * movies between a catalogue's slots, which start at 1, and lists, which start at 0.
 */
#include "csv/MatchMovies.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "catalogue/MovieFields.h"
#include "csv/JoinMovies.h"

namespace {

using Partners = std::vector<std::optional<std::size_t>>;

int FieldsInCommon(const MovieRec& a, const MovieRec& b) {
  int same = 0;
  for (int f = 0; f < FieldCount; ++f) same += FieldText(a, f) == FieldText(b, f);
  return same;
}

// Everything but the name, each text after its length.
std::string AllButName(const MovieRec& m) {
  std::string key;
  for (int f = Field::Name + 1; f < FieldCount; ++f) {
    // The length keeps the borders between fields in the key: without it "AB" then "C" and "A"
    // then "BC" would give the same one.
    key += static_cast<char>(FieldText(m, f).size());
    key += FieldText(m, f);
  }
  return key;
}

// inA and inB are copies that get used up: a paired index is erased from both, so it cannot be
// chosen again. With three movies in a and two in b, both of b's find a partner and one of a's
// stays unpaired.
void PairOneName(const MovieList& a, const MovieList& b, std::vector<std::size_t> inA,
                 std::vector<std::size_t> inB, Partners& partner) {
  // Identical first, in slot order.
  for (auto i = inA.begin(); i != inA.end();) {
    auto j = inB.begin();
    while (j != inB.end() && !SameMovie(a[*i], b[*j])) ++j;
    if (j == inB.end()) {
      ++i;
      continue;
    }
    partner[*i] = *j;
    inB.erase(j);
    i = inA.erase(i);
  }
  while (!inA.empty() && !inB.empty()) {
    std::size_t bestI = 0, bestJ = 0;
    int best = -1;
    for (std::size_t i = 0; i < inA.size(); ++i)
      for (std::size_t j = 0; j < inB.size(); ++j)
        if (const int same = FieldsInCommon(a[inA[i]], b[inB[j]]); same > best) {
          best = same;
          bestI = i;
          bestJ = j;
        }
    partner[inA[bestI]] = inB[bestJ];
    inA.erase(inA.begin() + static_cast<std::ptrdiff_t>(bestI));
    inB.erase(inB.begin() + static_cast<std::ptrdiff_t>(bestJ));
  }
}

// Runs after the pairing by name, since it looks only at movies that still have no partner.
void FollowRenames(const MovieList& a, const MovieList& b, Partners& partner) {
  std::vector<bool> taken(b.size());
  for (const auto& p : partner)
    if (p) taken[*p] = true;
  // The movies left on each side under each key; only a key held once on
  // both sides names a rename.
  std::map<std::string, std::vector<std::size_t>> leftA, leftB;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!partner[i]) leftA[AllButName(a[i])].push_back(i);
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!taken[j]) leftB[AllButName(b[j])].push_back(j);
  for (const auto& [key, slots] : leftA) {
    // Eight empty fields give a key of zero length bytes alone, which is nothing to recognise a
    // movie by.
    if (key.find_first_not_of('\0') == std::string::npos || slots.size() != 1) continue;
    const auto there = leftB.find(key);
    if (there != leftB.end() && there->second.size() == 1) partner[slots[0]] = there->second[0];
  }
}

std::string Counted(int n, const char* what, bool first) {
  return std::to_string(n) + (first ? (n == 1 ? " movie " : " movies ") : " ") + what;
}

}  // namespace

Partners MatchMovies(const MovieList& a, const MovieList& b, Renames renames) {
  // The keys are views into the names stored in a and b, so neither list may change while the map
  // is in use.
  std::map<std::string_view, std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> names;
  for (std::size_t i = 0; i < a.size(); ++i) names[a[i].Name.view()].first.push_back(i);
  for (std::size_t j = 0; j < b.size(); ++j) names[b[j].Name.view()].second.push_back(j);
  Partners partner(a.size());
  for (const auto& [name, slots] : names) PairOneName(a, b, slots.first, slots.second, partner);
  if (renames == Renames::Followed) FollowRenames(a, b, partner);
  return partner;
}

std::string ChangeSummary(const MovieList& a, const MovieList& b) {
  const Partners partner = MatchMovies(a, b, Renames::Followed);
  int kept = 0, changed = 0, removed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!partner[i])
      ++removed;
    else if (++kept; !SameMovie(a[i], b[*partner[i]]))
      ++changed;
  }
  // Partners are distinct, so kept also counts the matched movies of b: with 2 kept and 4 in b, 2
  // were added.
  const int added = static_cast<int>(b.size()) - kept;
  std::string text;
  const std::pair<int, const char*> counts[] = {
      {added, "added"}, {changed, "changed"}, {removed, "removed"}};
  for (const auto& [n, what] : counts)
    if (n > 0) text += (text.empty() ? "" : ", ") + Counted(n, what, text.empty());
  return text.empty() ? "no movie changed" : text;
}

MovieList StoredMovies(const Catalogue& s) {
  return {s.Movies.begin() + 1, s.Movies.begin() + 1 + s.MovieCount};
}

void PutMovies(Catalogue& s, const MovieList& movies) {
  ClearBlankMovie(s);
  // This needs the old count, so it comes before MovieCount is set: going from 5 movies to 3
  // blanks slots 4 and 5.
  for (std::size_t slot = movies.size() + 1; slot <= static_cast<std::size_t>(s.MovieCount); ++slot)
    s.Movies[slot] = s.BlankMovie;
  std::copy(movies.begin(), movies.end(), s.Movies.begin() + 1);
  s.MovieCount = static_cast<std::int16_t>(movies.size());
}
