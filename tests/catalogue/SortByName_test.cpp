// The name order: its rules on small cases, and every byte of the table
// against the plain exchange sort on many random catalogues.

#include "catalogue/SortByName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ProgramState.h"
#include "support/ExchangeSort.h"

namespace {

// The sizes are compared first, so memcmp never reads past the shorter table. Comparing raw bytes
// also covers what no field shows, such as spare bytes and characters beyond a name's length.
bool SameBytes(const std::vector<MovieRec>& a, const std::vector<MovieRec>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MovieRec)) == 0;
}

class SortByNameTest : public ::testing::Test {
 protected:
  SortByNameTest() { AllocateCatalogue(s); }

  // Slots 1.. get these names; every other byte of a record tells the
  // records apart, spare bytes included.
  void Fill(std::initializer_list<std::string_view> names) {
    std::int16_t slot = 0;
    for (std::string_view name : names) {
      // The increment comes first, so slot 0 is left alone and the first name lands in slot 1.
      MovieRec& m = s.Movies[++slot];
      std::memset(static_cast<void*>(&m), 0x40 + slot, sizeof m);
      // The fill also went over the length bytes, with values such as 0x41, which is 65 and more
      // than the 40 characters a name holds.
      ClearLengths(m);
      m.Name.assign(name);
    }
    s.MovieCount = slot;
  }
  std::vector<std::string> Names(int n) const {
    std::vector<std::string> names;
    for (int slot = 1; slot <= n; ++slot) names.emplace_back(s.Movies[slot].Name.view());
    return names;
  }
  // The copy is taken before SortByName changes the table, and the whole table is compared, so a
  // change in slot 0 or beyond slot n fails too. ASSERT_TRUE leaves only this helper; a caller's
  // loop goes on to its next round.
  void ExpectSameAsReference(std::int16_t n, const std::string& what) {
    std::vector<MovieRec> expected = s.Movies;
    ExchangeSort(expected, n);
    SortByName(s, n);
    ASSERT_TRUE(SameBytes(s.Movies, expected)) << what;
  }

  ProgramState s;
};

TEST_F(SortByNameTest, OrderOfNames) {
  struct Case {
    std::initializer_list<std::string_view> in;
    std::vector<std::string> out;
  };
  // Bytes compare as unsigned: "\x80lan" comes after "zz" because 0x80 is above 0x7a, while a
  // signed char would put it first. A name that begins another comes before it, and so the empty
  // name comes before all.
  const Case cases[] = {
      {{"abc", "ABC"}, {"ABC", "abc"}},
      {{"alien", "Zorro"}, {"Zorro", "alien"}},
      {{"Aliens", "Alien"}, {"Alien", "Aliens"}},
      {{"Alien", " Zulu", "9 Days", "~"}, {" Zulu", "9 Days", "Alien", "~"}},
      {{"\x80lan", "zz", "\xff", "\x81"}, {"zz", "\x80lan", "\x81", "\xff"}},
      {{"b", "", "a"}, {"", "a", "b"}},
  };
  for (const Case& c : cases) {
    Fill(c.in);
    SortByName(s, s.MovieCount);
    EXPECT_EQ(Names(s.MovieCount), c.out) << c.out.front();
  }
}

TEST_F(SortByNameTest, EqualNamesKeepTheirOrderAndWholeRecordsMove) {
  Fill({"Heat", "Alien", "Heat", "Alien", "Heat"});
  const std::vector<MovieRec> before = s.Movies;
  SortByName(s, 5);
  // Entry slot - 1 holds the slot a record came from: the two Aliens from 2 and 4, then the three
  // Heats from 1, 3 and 5, each group in its old order.
  const int expectedFrom[] = {2, 4, 1, 3, 5};
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_EQ(std::memcmp(&s.Movies[slot], &before[expectedFrom[slot - 1]], sizeof(MovieRec)), 0)
        << slot;
}

TEST_F(SortByNameTest, NoneOrOneMovieMovesNothing) {
  Fill({"b", "a"});
  const std::vector<MovieRec> before = s.Movies;
  for (const std::int16_t n : {std::int16_t{0}, std::int16_t{1}}) {
    SortByName(s, n);
    EXPECT_TRUE(SameBytes(s.Movies, before)) << n;
  }
}

TEST_F(SortByNameTest, OnlySlotsOneToNChangeAndNoStateVariable) {
  Fill({"d", "c", "b", "a"});
  // Slot 0 gets a name that sorts after the others, and MovieCount differs from the n passed
  // below, so using either by mistake shows. Sorting 3 of d, c, b, a gives b, c, d and leaves a in
  // slot 4.
  s.Movies[0].Name.assign("zzz key");
  s.MovieCount = 7;
  s.CurrentIndex = 4;
  s.Modified = false;
  std::vector<MovieRec> expected = s.Movies;
  ExchangeSort(expected, 3);
  SortByName(s, 3);
  EXPECT_TRUE(SameBytes(s.Movies, expected));
  EXPECT_EQ(Names(4), (std::vector<std::string>{"b", "c", "d", "a"}));
  EXPECT_EQ(s.MovieCount, 7);
  EXPECT_EQ(s.CurrentIndex, 4);
  EXPECT_FALSE(s.Modified);
}

TEST_F(SortByNameTest, TheSmallestNameAddedAtTheEndGoesToSlotOne) {
  Fill({"B", "C", "D", "E", "A"});
  SortByName(s, 5);
  EXPECT_EQ(Names(5), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

// Names from few characters, so that equal names and shared beginnings are
// common; some length bytes beyond the maximum, which read as 40.
TEST_F(SortByNameTest, SameBytesAsTheExchangeSort) {
  // The fixed seed makes a failing round repeat. The remainder in pick serves the same end, since
  // the standard fixes the output of mt19937 but not that of its distributions.
  std::mt19937 random(20240611);
  const char alphabet[] = {' ', '0', '9',    'A',    'B',    'Z',    'a',   'b',
                           'z', '~', '\x7f', '\x80', '\xa0', '\xfa', '\xff'};
  const auto pick = [&](int below) {
    return static_cast<int>(random() % static_cast<unsigned>(below));
  };
  for (int round = 0; round < 400; ++round) {
    // The first four rounds take 2500 down to 2497 movies, the later ones 0 to 119.
    const auto n = static_cast<std::int16_t>(round < 4 ? MaxMovies - round : pick(120));
    for (int slot = 0; slot <= std::min(n + 3, int{MaxMovies}); ++slot) {
      auto* bytes = reinterpret_cast<unsigned char*>(&s.Movies[slot]);
      for (std::size_t i = 0; i < sizeof(MovieRec); ++i)
        bytes[i] = static_cast<unsigned char>(random());
      Text<40>& name = s.Movies[slot].Name;
      // About one name in eight gets a length byte from 41 to 255, the rest 0 to 5. All 40
      // characters are filled either way, because an overlong length makes every one of them
      // count.
      const int length = pick(8) == 0 ? 41 + pick(215) : pick(6);
      for (char& c : name.chars) c = alphabet[pick(sizeof alphabet)];
      name.length = static_cast<std::uint8_t>(length);
    }
    // Most catalogues are in order but for what was entered last.
    const int layout = pick(4);
    if (layout != 0) {
      // Layout 1 sorts all n slots beforehand. Layouts 2 and 3 sort a random beginning, from
      // nothing to the whole, and leave the rest as entered.
      const int prefix = layout == 1 ? n : pick(n + 1);
      ExchangeSort(s.Movies, prefix);
    }
    ExpectSameAsReference(n, "round " + std::to_string(round) + " n " + std::to_string(n));
  }
}

TEST_F(SortByNameTest, FullCatalogueInReverseOrder) {
  for (int slot = 1; slot <= MaxMovies; ++slot) {
    std::memset(static_cast<void*>(&s.Movies[slot]), slot % 251, sizeof(MovieRec));
    // The names run from "Movie 9999" in slot 1 down to "Movie 7500" in slot 2500. All have four
    // digits, so byte order agrees with number order.
    const std::string name = "Movie " + std::to_string(10000 - slot);
    s.Movies[slot].Name.assign(name);
  }
  ExpectSameAsReference(MaxMovies, "reversed");
  EXPECT_EQ(s.Movies[1].Name.view(), "Movie 7500");
  EXPECT_EQ(s.Movies[MaxMovies].Name.view(), "Movie 9999");
}

}  // namespace
