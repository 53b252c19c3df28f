#include "csv/MergeCatalogues.h"

#include <algorithm>
#include <cstring>

#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/Cp437Text.h"
#include "csv/JoinMovies.h"
#include "csv/MovieColumns.h"

namespace {

using Partners = std::vector<std::optional<std::size_t>>;

// Where each byte of a field lies in a record: its length byte, then its
// characters.
std::pair<std::size_t, std::size_t> FieldBytes(const MovieRec& m, int field) {
  return WithField(m, field, [&](const auto& t) {
    return std::pair<std::size_t, std::size_t>(
        reinterpret_cast<const char*>(&t) - reinterpret_cast<const char*>(&m), sizeof(t));
  });
}

void TakeField(MovieRec& into, const MovieRec& from, int field) {
  const auto [at, size] = FieldBytes(from, field);
  std::memcpy(reinterpret_cast<char*>(&into) + at, reinterpret_cast<const char*>(&from) + at, size);
}

// Merges two versions of a movie, field by field, from base's (none for
// a movie added on both sides). Conflicting fields go to `conflict` and
// take prefer's text, else ours.
MovieRec MergeFields(const MovieRec* base, const MovieRec& ours, const MovieRec& theirs,
                     std::optional<Side> prefer, std::vector<FieldConflict>& conflict) {
  if (SameMovie(ours, theirs) || (base && SameMovie(*base, theirs))) return ours;
  if (base && SameMovie(*base, ours)) return theirs;
  MovieRec merged = ours;
  for (int f = 0; f < FieldCount; ++f) {
    const std::string_view o = FieldText(ours, f), t = FieldText(theirs, f);
    if (o == t || (base && FieldText(*base, f) == t)) continue;
    if (base && FieldText(*base, f) == o) {
      TakeField(merged, theirs, f);
      continue;
    }
    conflict.push_back({f, std::string(o), std::string(t)});
    if (prefer == Side::Theirs) TakeField(merged, theirs, f);
  }
  return merged;
}

struct Merger {
  std::optional<Side> prefer;
  MergeOutcome outcome;

  void Conflict(const MovieRec& movie, std::optional<Side> removedBy,
                std::vector<FieldConflict> fields) {
    outcome.conflicts.push_back({movie, removedBy, std::move(fields)});
  }

  void Both(const MovieRec* base, const MovieRec& ours, const MovieRec& theirs) {
    std::vector<FieldConflict> fields;
    outcome.movies.push_back(MergeFields(base, ours, theirs, prefer, fields));
    if (!fields.empty()) Conflict(base ? *base : ours, std::nullopt, std::move(fields));
  }

  // The movie is gone from one side; the other's version stays only when it
  // changed it, which is a conflict that ours settles unless told.
  void OneSide(const MovieRec& base, const MovieRec& left, Side removedBy) {
    if (SameMovie(base, left)) return;
    Conflict(base, removedBy, {});
    if (prefer.value_or(Side::Ours) != removedBy) outcome.movies.push_back(left);
  }
};

std::vector<bool> Taken(const Partners& partner, std::size_t size) {
  std::vector<bool> taken(size);
  for (const auto& p : partner)
    if (p) taken[*p] = true;
  return taken;
}

// The movies of `side` that match none of base's.
MovieList Added(const MovieList& side, const std::vector<bool>& taken) {
  MovieList added;
  for (std::size_t k = 0; k < side.size(); ++k)
    if (!taken[k]) added.push_back(side[k]);
  return added;
}

std::string Quoted(std::string_view cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }

}  // namespace

MergeOutcome MergeCatalogues(const MovieList& base, const MovieList& ours, const MovieList& theirs,
                             std::optional<Side> prefer) {
  const Partners inOurs = MatchMovies(base, ours, Renames::Followed);
  const Partners inTheirs = MatchMovies(base, theirs, Renames::Followed);
  Merger m{prefer, {}};

  // Ours in its own order first, so that movies of one name keep it.
  std::vector<std::optional<std::size_t>> baseOf(ours.size());
  for (std::size_t b = 0; b < base.size(); ++b)
    if (inOurs[b]) baseOf[*inOurs[b]] = b;
  const MovieList addedOurs = Added(ours, Taken(inOurs, ours.size()));
  const MovieList addedTheirs = Added(theirs, Taken(inTheirs, theirs.size()));
  const Partners addedBoth = MatchMovies(addedOurs, addedTheirs, Renames::NotFollowed);
  const std::vector<bool> theirsAddedTaken = Taken(addedBoth, addedTheirs.size());
  std::size_t added = 0;
  for (std::size_t o = 0; o < ours.size(); ++o) {
    if (const auto b = baseOf[o]) {
      if (inTheirs[*b])
        m.Both(&base[*b], ours[o], theirs[*inTheirs[*b]]);
      else
        m.OneSide(base[*b], ours[o], Side::Theirs);
    } else if (const auto t = addedBoth[added++]) {
      m.Both(nullptr, ours[o], addedTheirs[*t]);
    } else {
      m.outcome.movies.push_back(ours[o]);
    }
  }
  for (std::size_t b = 0; b < base.size(); ++b)
    if (!inOurs[b] && inTheirs[b]) m.OneSide(base[b], theirs[*inTheirs[b]], Side::Ours);
  for (std::size_t t = 0; t < addedTheirs.size(); ++t)
    if (!theirsAddedTaken[t]) m.outcome.movies.push_back(addedTheirs[t]);

  MergeOutcome& out = m.outcome;
  // Built in ours' order, so nothing arrived when it is ours still: then
  // it stays in that order too, whatever order it had.
  out.oursKept = out.movies.size() == ours.size() &&
                 (ours.empty() ||  // no records: no pointers memcmp may take
                  std::memcmp(out.movies.data(), ours.data(), ours.size() * MovieRecSize) == 0);
  if (!out.oursKept)
    std::stable_sort(
        out.movies.begin(), out.movies.end(),
        [](const MovieRec& a, const MovieRec& b) { return NameBefore(a.Name, b.Name); });
  std::stable_sort(out.conflicts.begin(), out.conflicts.end(),
                   [](const MovieConflict& a, const MovieConflict& b) {
                     return NameBefore(a.movie.Name, b.movie.Name);
                   });
  return std::move(out);
}

std::vector<std::string> ConflictLines(const std::vector<MovieConflict>& conflicts) {
  std::vector<std::string> lines;
  for (const MovieConflict& c : conflicts) {
    std::string line = ShownMovie(c.movie) + ": ";
    if (c.removedBy)
      line += *c.removedBy == Side::Ours ? "removed here, changed in the other"
                                         : "changed here, removed in the other";
    for (const FieldConflict& f : c.fields)
      line += (&f == c.fields.data() ? "" : ", ") + std::string(ColumnNames[f.field]) + " " +
              Quoted(f.ours) + " here, " + Quoted(f.theirs) + " in the other";
    lines.push_back(line);
  }
  return lines;
}
