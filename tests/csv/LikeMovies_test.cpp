// Likely duplicates: names the same but for an article, blanks and the case
// of a to z, on the same tape (a duplicate) or another (a copy).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/LikeMovies.h"

namespace {

// Checks the matching of movie names in two stages: first the key that a name is boiled down to,
// then the pairs found when a whole catalogue is searched by such keys. The second test writes its
// movies into catalogue slots, runs the search and turns each result into a line of text. Those
// lines are compared as a list, so their order counts as well as their wording.
TEST(LikenessKey, TakesOffTheArticleTheBlanksAndTheCase) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {
      {"Alien", "ALIEN"},
      {"alien ", "ALIEN"},
      {" ALIEN", "ALIEN"},
      {"The Thing", "THING"},
      {"Thing, The", "THING"},
      {"thing,the", "THING"},
      {"THE  THING", "THING"},
      {"A Fish Called Wanda", "FISHCALLEDWANDA"},
      {"Fish Called Wanda, A", "FISHCALLEDWANDA"},
      {"An American Tail", "AMERICANTAIL"},
      {"American Tail, An", "AMERICANTAIL"},
      {"The", "THE"},  // an article alone is the name
      {"A", "A"},
      {"Theory", "THEORY"},  // an article only as a word of its own
      {"Anne Hall", "ANNEHALL"},
      {"Alien 3", "ALIEN3"},  // digits and marks count
      {"Alien: 3", "ALIEN:3"},
      {"Am\x82lie", "AM\x82LIE"},  // only a to z change case, as the name search has it
  };
  for (const auto& c : cases) EXPECT_EQ(LikenessKey(c.name), c.key) << c.name;
}

struct Stored {
  const char* name;
  const char* tape;
};

// Slots count from 1: the count goes up before the slot is filled, so the first movie lands in
// slot 1. The numbers in the expected lines are these slots.
Catalogue CatalogueOf(const std::vector<Stored>& movies) {
  Catalogue s;
  AllocateCatalogue(s);
  for (const Stored& m : movies) {
    ++s.MovieCount;
    s.Movies[s.MovieCount].Name.assign(m.name);
    s.Movies[s.MovieCount].Tape.assign(m.tape);
  }
  return s;
}

// A movie is named against the first like it on its own tape, and failing that against the first
// on another. With Cube on tape 1, then CUBE and cube on tape 2, slot 2 is a copy of 1, but slot 3
// duplicates 2. Tapes match whatever their case, yet a blank behind counts: "AB" is the tape "ab",
// while "AB " is another.
TEST(FindLikeMovies, NamesDuplicatesOnOneTapeAndCopiesOnAnother) {
  const struct {
    const char* name;
    std::vector<Stored> movies;
    std::vector<std::string> likes;
  } cases[] = {
      {"case and blanks on one tape",
       {{"Alien", "12"}, {"alien ", "12"}, {"ALIEN", "12"}},
       {R"(2 "alien " (tape 12) duplicates 1 "Alien" (tape 12))",
        R"(3 "ALIEN" (tape 12) duplicates 1 "Alien" (tape 12))"}},
      {"the article in front and behind, on other tapes",
       {{"The Thing", "1"}, {"Thing, The", "2"}},
       {R"(2 "Thing, The" (tape 2) is a copy of 1 "The Thing" (tape 1))"}},
      {"tapes compared as the look-up by tape does",
       {{"Brazil", "ab"}, {"Alien", ""}, {"brazil", "AB"}, {"Brazil", "AB "}},
       {R"(3 "brazil" (tape AB) duplicates 1 "Brazil" (tape ab))",
        R"(4 "Brazil" (tape AB ) is a copy of 1 "Brazil" (tape ab))"}},
      {"a duplicate of a copy, by the first on its tape",
       {{"Cube", "1"}, {"CUBE", "2"}, {"cube", "2"}},
       {R"(2 "CUBE" (tape 2) is a copy of 1 "Cube" (tape 1))",
        R"(3 "cube" (tape 2) duplicates 2 "CUBE" (tape 2))"}},
      {"groups as their first movie comes",
       {{"Zelig", ""}, {"Alien", ""}, {"zelig", ""}, {"alien", ""}},
       {R"(3 "zelig" (no tape) duplicates 1 "Zelig" (no tape))",
        R"(4 "alien" (no tape) duplicates 2 "Alien" (no tape))"}},
      {"names alike only in part",
       {{"Alien", "1"}, {"Aliens", "1"}, {"The Alien", "2"}},
       {R"(3 "The Alien" (tape 2) is a copy of 1 "Alien" (tape 1))"}},
      {"none", {{"Alien", "1"}, {"Brazil", "1"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Catalogue s = CatalogueOf(c.movies);
    std::vector<std::string> likes;
    for (const LikeMovie& like : FindLikeMovies(s)) likes.push_back(DescribeLike(s, like));
    EXPECT_EQ(likes, c.likes);
  }
}

}  // namespace
