// The three-way merge over catalogues in memory: each kind of change from
// one side, each kind of conflict, and random edits from both sides.

#include "csv/MergeCatalogues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "catalogue/MovieFields.h"
#include "csv/JoinMovies.h"

namespace {

// "Name/Tape/Comment", the other fields empty.
MovieRec Movie(std::string_view text) {
  MovieRec m;
  const int fields[] = {Field::Name, Field::Tape, Field::Comment};
  for (const int f : fields) {
    const auto slash = text.find('/');
    FieldRef(m, f).assign(text.substr(0, slash));
    text = slash == std::string_view::npos ? "" : text.substr(slash + 1);
  }
  return m;
}

MovieList List(std::initializer_list<std::string_view> movies) {
  MovieList list;
  for (const std::string_view m : movies) list.push_back(Movie(m));
  return list;
}

std::vector<std::string> Shown(const MovieList& list) {
  std::vector<std::string> shown;
  for (const MovieRec& m : list)
    shown.push_back(std::string(m.Name.view()) + "/" + std::string(m.Tape.view()) + "/" +
                    std::string(m.Comment.view()));
  return shown;
}

bool SameBytes(const MovieList& a, const MovieList& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * MovieRecSize) == 0;
}

TEST(MergeCatalogues, EachKindOfChangeAndConflict) {
  const struct {
    const char* what;
    MovieList base, ours, theirs;
    std::optional<Side> prefer;
    std::vector<std::string> merged, conflicts;
  } cases[] = {
      {"a movie added, one removed and one changed there arrive",
       List({"Alien/1/", "Brazil/2/", "Cube/3/"}),
       List({"Alien/1/", "Brazil/2/", "Cube/3/"}),
       List({"Brazil/2/wet", "Cube/3/", "Dune/4/"}),
       {},
       {"Brazil/2/wet", "Cube/3/", "Dune/4/"},
       {}},
      {"changes to different fields and movies on both sides all arrive",
       List({"Alien/1/", "Brazil/2/"}),
       List({"Alien/7/", "Brazil/2/", "Zed/9/"}),
       List({"Alien/1/dark", "Aardvark/5/"}),
       {},
       {"Aardvark/5/", "Alien/7/dark", "Zed/9/"},
       {}},
      {"one field changed two ways is a conflict",
       List({"Alien/1/x"}),
       List({"Alien/2/x"}),
       List({"Alien/3/y"}),
       {},
       {"Alien/2/y"},
       {R"("Alien" (tape 1): Tape "2" here, "3" in the other)"}},
      {"a conflict settled for theirs",
       List({"Alien/1/x"}),
       List({"Alien/2/x"}),
       List({"Alien/3/y"}),
       Side::Theirs,
       {"Alien/3/y"},
       {R"("Alien" (tape 1): Tape "2" here, "3" in the other)"}},
      {"changed here and removed there",
       List({"Alien/1/", "Cube/3/"}),
       List({"Alien/1/dark", "Cube/3/"}),
       List({"Cube/3/"}),
       {},
       {"Alien/1/dark", "Cube/3/"},
       {R"("Alien" (tape 1): changed here, removed in the other)"}},
      {"removed here and changed there, settled for ours",
       List({"Alien/1/", "Cube/3/"}),
       List({"Cube/3/"}),
       List({"Alien/1/dark", "Cube/3/"}),
       Side::Ours,
       {"Cube/3/"},
       {R"("Alien" (tape 1): removed here, changed in the other)"}},
      {"a removal of a movie the other side left alone",
       List({"Alien/1/", "Cube/3/"}),
       List({"Cube/3/"}),
       List({"Alien/1/", "Cube/3/x"}),
       {},
       {"Cube/3/x"},
       {}},
      {"a rename followed while the other side changes the comment",
       List({"Alien/1/", "Cube/3/"}),
       List({"Alien (1979)/1/", "Cube/3/"}),
       List({"Alien/1/dark", "Cube/3/"}),
       {},
       {"Alien (1979)/1/dark", "Cube/3/"},
       {}},
      {"two movies of one name told apart by their other fields",
       List({"Solaris/3/old", "Solaris/9/new"}),
       List({"Solaris/9/newer", "Solaris/3/old"}),
       List({"Solaris/3/older", "Solaris/9/new"}),
       {},
       {"Solaris/9/newer", "Solaris/3/older"},
       {}},
      {"the same movie added on both sides comes once",
       List({"Alien/1/"}),
       List({"Alien/1/", "Dune/4/"}),
       List({"Dune/4/", "Alien/1/"}),
       {},
       {"Alien/1/", "Dune/4/"},
       {}},
      {"one name added on both sides with different fields",
       List({}),
       List({"Dune/4/"}),
       List({"Dune/5/"}),
       {},
       {"Dune/4/"},
       {R"("Dune" (tape 4): Tape "4" here, "5" in the other)"}},
      {"removed on both sides",
       List({"Alien/1/", "Cube/3/"}),
       List({"Cube/3/"}),
       List({"Cube/3/"}),
       {},
       {"Cube/3/"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MergeOutcome m = MergeCatalogues(c.base, c.ours, c.theirs, c.prefer);
    EXPECT_EQ(Shown(m.movies), c.merged);
    EXPECT_EQ(ConflictLines(m.conflicts), c.conflicts);
  }
}

TEST(MergeCatalogues, RecordsComeWholeFromTheSideKept) {
  MovieList base = List({"Alien/12/a long comment"});
  MovieList ours = base;
  MovieList theirs = base;
  theirs[0].Comment.assign("short");  // spare bytes behind it keep "long comment"'s tail
  theirs[0].Star1.chars[10] = 'q';    // a spare byte that only theirs has
  MergeOutcome m = MergeCatalogues(base, ours, theirs, std::nullopt);
  EXPECT_TRUE(SameBytes(m.movies, theirs));
  EXPECT_FALSE(m.oursKept);

  // Unchanged on both: ours, byte for byte, even in an order of its own.
  ours = List({"Zed/1/", "Alien/2/"});
  ours[1].Rating.chars[5] = 'z';
  m = MergeCatalogues(List({"Zed/1/", "Alien/2/"}), ours, List({"Zed/1/", "Alien/2/"}), {});
  EXPECT_TRUE(m.oursKept);

  // Changed on both: ours' bytes, with the field theirs changed taken whole.
  ours = base;
  ours[0].Tape.assign("13");
  ours[0].Star3.chars[0] = 'o';
  m = MergeCatalogues(base, ours, theirs, std::nullopt);
  MovieRec wanted = ours[0];
  wanted.Comment = theirs[0].Comment;
  EXPECT_TRUE(SameBytes(m.movies, {wanted}));
}

TEST(MatchMovies, ChangeSummaryCountsEachKind) {
  EXPECT_EQ(ChangeSummary(List({"Alien/1/"}), List({"Alien/1/"})), "no movie changed");
  EXPECT_EQ(ChangeSummary(List({"Alien/1/", "Cube/2/"}), List({"Alien/1/x", "Dune/4/", "Eve/5/"})),
            "2 movies added, 1 changed, 1 removed");
  EXPECT_EQ(ChangeSummary(List({"Alien/1/"}), List({"Aliens/1/"})), "1 movie changed");
  // A name changed with nothing else to know it by is one removed, one added.
  EXPECT_EQ(ChangeSummary(List({"Alien//"}), List({"Aliens//"})), "1 movie added, 1 removed");
}

// Random edits on both sides of one base, each a change of one field (the
// name one of them: a rename) or a removal, and a few movies added.
enum class Edit { Comment, Tape, Name, Removal };

struct EditedSide {
  MovieList movies;                           // shuffled
  std::vector<std::optional<Edit>> edits;     // for each movie of the base
  std::vector<std::optional<MovieRec>> left;  // each movie of the base as left, if kept
  MovieList added;
};

class RandomEdits {
 public:
  explicit RandomEdits(unsigned seed) : random_(seed) {}

  // Names that may repeat, but tapes and comments of their own, so that
  // one edit leaves a movie closer to what it was than to any other.
  MovieList Base(int size) {
    MovieList base;
    for (int k = 0; k < size; ++k)
      base.push_back(Movie("M" + std::to_string(Pick(size)) + "/" + std::to_string(k) + "/c" +
                           std::to_string(k)));
    return base;
  }

  // Edits each movie of the base in `which`; new names and texts are
  // this side's own.
  EditedSide Edited(const MovieList& base, const std::vector<bool>& which, const char* side) {
    EditedSide out{{}, std::vector<std::optional<Edit>>(base.size()), {}, {}};
    for (std::size_t k = 0; k < base.size(); ++k) {
      MovieRec m = base[k];
      if (which[k]) {
        const std::string fresh = std::string(side) + std::to_string(next_++);
        const Edit e = static_cast<Edit>(Pick(4));
        out.edits[k] = e;
        if (e == Edit::Comment) m.Comment.assign(fresh);
        if (e == Edit::Tape) m.Tape.assign(fresh.substr(0, 4));
        if (e == Edit::Name) m.Name.assign(fresh);
        if (e == Edit::Removal) {
          out.left.emplace_back();
          continue;
        }
      }
      out.left.emplace_back(m);
      out.movies.push_back(m);
    }
    for (int n = Pick(3); n > 0; --n)
      out.added.push_back(Movie(std::string("new ") + side + std::to_string(next_++) + "/7/"));
    out.movies.insert(out.movies.end(), out.added.begin(), out.added.end());
    std::shuffle(out.movies.begin(), out.movies.end(), random_);
    return out;
  }

  std::vector<bool> Some(std::size_t size) {
    std::vector<bool> which(size);
    for (std::size_t k = 0; k < size; ++k) which[k] = Pick(2) == 0;
    return which;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
  int next_ = 0;
};

bool Holds(const MovieList& list, const MovieRec& m) {
  return std::any_of(list.begin(), list.end(), [&](const MovieRec& x) { return SameMovie(x, m); });
}

std::multiset<std::string> Texts(const MovieList& list) {
  std::multiset<std::string> texts;
  for (const std::string& m : Shown(list)) texts.insert(m);
  return texts;
}

TEST(MergeCatalogues, RandomEditsMergeOrConflictAndLoseNothing) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    RandomEdits r(seed);
    const MovieList base = r.Base(1 + r.Pick(12));
    const std::size_t n = base.size();

    // Apart: each side edits movies the other leaves alone; all arrives.
    const std::vector<bool> mine = r.Some(n);
    std::vector<bool> yours(n);
    for (std::size_t k = 0; k < n; ++k) yours[k] = !mine[k] && r.Pick(2) == 0;
    const EditedSide ours = r.Edited(base, mine, "o");
    const EditedSide theirs = r.Edited(base, yours, "t");
    const MergeOutcome apart = MergeCatalogues(base, ours.movies, theirs.movies, std::nullopt);
    EXPECT_TRUE(apart.conflicts.empty()) << ConflictLines(apart.conflicts)[0];
    // What neither removed is there once, in the version of the side that
    // edited it; the rest of either side arrives too.
    std::multiset<std::string> expected = Texts(ours.added);
    for (const std::string& t : Shown(theirs.added)) expected.insert(t);
    for (std::size_t k = 0; k < n; ++k) {
      const std::optional<MovieRec>& left = (mine[k] ? ours : theirs).left[k];
      if (left) expected.insert(Shown({*left})[0]);
    }
    EXPECT_EQ(Texts(apart.movies), expected);

    // Overlapping: both edit the same movies; the same field changed, or a
    // change against a removal, is named, and the rest merges.
    const std::vector<bool> both = r.Some(n);
    const EditedSide ours2 = r.Edited(base, both, "o");
    const EditedSide theirs2 = r.Edited(base, both, "t");
    const MergeOutcome overlap = MergeCatalogues(base, ours2.movies, theirs2.movies, std::nullopt);
    std::size_t clashes = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (both[k]) {
        const Edit o = *ours2.edits[k], t = *theirs2.edits[k];
        const bool removal = o == Edit::Removal || t == Edit::Removal;
        clashes += removal ? o != t : o == t;
      }
    EXPECT_EQ(overlap.conflicts.size(), clashes);
    for (const MovieConflict& c : overlap.conflicts) EXPECT_TRUE(Holds(base, c.movie));

    // Untouched: ours as it was, record for record.
    EXPECT_TRUE(MergeCatalogues(base, base, base, std::nullopt).oursKept);
    const MergeOutcome oneSide = MergeCatalogues(base, base, theirs.movies, std::nullopt);
    EXPECT_TRUE(oneSide.conflicts.empty());
    EXPECT_EQ(Texts(oneSide.movies), Texts(theirs.movies));
  }
}

}  // namespace
