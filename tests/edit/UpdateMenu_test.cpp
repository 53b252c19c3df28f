// The update menu: each item edits its field under a fresh card, every
// item marks the catalogue changed, and the loops end where they should.

#include "edit/UpdateMenu.h"
#include "catalogue/MovieFields.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

class Update : public FlowTest {
 protected:
  // Zulu, the movie edited, is in slot 2 and has an empty Comment, Star #2 and Star #3, so the
  // item tests also meet fields with nothing in them.
  Update() {
    AddMovie({"Alien", "SF", "T1", "dark", "Weaver", "Hurt", "Holm", "R", "117"});
    AddMovie({"Zulu", "War", "T2", "", "Caine", "", "", "PG", "138"});
  }
  const MovieRec& Zulu() const { return s.Movies[2]; }
  // The search for Zulu and its choice at "Which one ? ".
  static constexpr const char* FindZulu = "zu<Enter>2<Enter>";
};

bool SearchWindowShown(const Grid& g) {
  return TextAt(g, {.row = 12, .col = 10}, "What is the Movie ? ", Attr(White, Brown));
}

TEST_F(Update, TheMenuUnderTheCard) {
  EXPECT_FALSE(Run(UpdateMenu, FindZulu));
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 30}, "Zulu", Attr(LightCyan, Blue)));
  EXPECT_TRUE(TextAt(g, {.row = 12, .col = 35}, "Update Menu", Attr(White, Blue)));
  const char* labels[] = {"Name",    "Type",    "Tape",   "Comment",  "Star #1",
                          "Star #2", "Star #3", "Rating", "Run Time", "EXIT"};
  const char keys[] = "ABCDEFGHIX";
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(TextAt(g, {.row = 13 + i, .col = 30}, std::string(" ") + keys[i] + " ",
                       Attr(White, Green)));
    EXPECT_TRUE(TextAt(g, {.row = 13 + i, .col = 34}, labels[i], Attr(LightCyan, Blue)))
        << labels[i];
  }
  EXPECT_EQ(s.HelpPage, 3);
}

struct ItemCase {
  char key;
  // The field's position in the record, as FieldText counts it, from 0 for the name to 8 for the
  // run time.
  int field;
  bool opensEmpty;
};

// GoogleTest finds this through the argument's namespace and uses it to describe a failing case;
// without it the raw bytes would be printed.
void PrintTo(const ItemCase& c, std::ostream* out) { *out << "key " << c.key; }

class UpdateItems : public Update, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(UpdateItems, EditsItsFieldUnderAFreshCardAndEscStillMarksAChange) {
  const ItemCase c = GetParam();
  const std::string old(FieldText(Zulu(), c.field));

  // The field as it opens: on row 14, under the card, the menu gone.
  EXPECT_FALSE(Run(UpdateMenu, std::string(FindZulu) + c.key));
  const Grid& g = Shown();
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 30}, "Zulu", Attr(LightCyan, Blue)));
  // These eleven cells held the start of the "Update Menu" heading at column 35, so blanks mean
  // the menu was cleared.
  EXPECT_EQ(RowText(g, 12, 30, 40), std::string(11, ' '));
  const int col = c.field == 0 || c.field == 1 || c.field == 2 ? 34 : 37;
  const std::string opened = c.opensEmpty ? "" : old;
  EXPECT_TRUE(TextAt(g, {.row = 14, .col = col}, opened, Attr(Black, LightGrey))) << c.key;
  // The cell after the text must be filler, so nothing longer is shown. For Type this is the real
  // check that the field is empty, since comparing an empty text proves nothing.
  EXPECT_EQ(g.at({.row = 14, .col = col + static_cast<int>(opened.size())}).ch, 250) << c.key;

  // Esc, then leave the movie and the flow.
  EXPECT_TRUE(Run(UpdateMenu, std::string(FindZulu) + c.key + "<Esc>x<Enter>"));
  EXPECT_EQ(FieldText(Zulu(), c.field), c.opensEmpty ? "" : old) << c.key;
  EXPECT_TRUE(s.Modified);

  // A new value, typed after emptying the field.
  s.Modified = false;
  // Adding 32 turns the key into its small letter, so A becomes a. Alt-D is needed for fields that
  // open with their value, or Name would become ZuluNew.
  EXPECT_TRUE(Run(UpdateMenu, std::string(FindZulu) + static_cast<char>(c.key + 32) +
                                  "<A-d>New<Enter>x<Enter>"));
  EXPECT_EQ(FieldText(s.Movies[2], c.field), "New") << c.key;
  EXPECT_EQ(s.MovieCount, 2);
}

// The last argument names each test after its key letter. GoogleTest needs these names to be
// unique, so no letter may appear twice.
INSTANTIATE_TEST_SUITE_P(AToI, UpdateItems,
                         ::testing::Values(ItemCase{'A', 0, false}, ItemCase{'B', 1, true},
                                           ItemCase{'C', 2, true}, ItemCase{'D', 3, false},
                                           ItemCase{'E', 4, false}, ItemCase{'F', 5, false},
                                           ItemCase{'G', 6, false}, ItemCase{'H', 7, false},
                                           ItemCase{'I', 8, false}),
                         [](const auto& param) { return std::string(1, param.param.key); });

TEST_F(Update, ANewNameKeepsTheMovieInItsSlot) {
  // Aardvark sorts before Alien but stays in slot 2, because this flow does not sort.
  EXPECT_TRUE(Run(UpdateMenu, std::string(FindZulu) + "a<A-d>Aardvark<Enter>x<Enter>"));
  EXPECT_EQ(s.Movies[2].Name, "Aardvark");
  EXPECT_EQ(s.Movies[1].Name, "Alien");
}

TEST_F(Update, AnEmptiedNameKeepsTheOldOne) {
  EXPECT_TRUE(Run(UpdateMenu, std::string(FindZulu) + "a<A-d><Enter>x<Enter>"));
  EXPECT_EQ(Zulu().Name, "Zulu");
}

TEST_F(Update, F1ShowsPage3AndTheSameMovieComesBack) {
  // The first run stops on the help page. In the second, k closes it and the menu returns for Zulu
  // without a new search.
  EXPECT_FALSE(Run(UpdateMenu, std::string(FindZulu) + "<F1>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 35}, "Help Screen", Attr(Yellow, Cyan)));
  EXPECT_FALSE(Run(UpdateMenu, std::string(FindZulu) + "<F1>k"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 12, .col = 35}, "Update Menu", Attr(White, Blue)));
  EXPECT_TRUE(TextAt(Shown(), {.row = 2, .col = 30}, "Zulu", Attr(LightCyan, Blue)));
  EXPECT_FALSE(s.Modified);
}

TEST_F(Update, XOrAnyOtherLetterGoesBackToTheSearch) {
  // J follows the last item letter, I, and the bracket follows Z in ASCII, so both lie just past a
  // range of letters.
  for (const char* key : {"x", "q", "[", "J"}) {
    EXPECT_FALSE(Run(UpdateMenu, std::string(FindZulu) + key)) << key;
    EXPECT_TRUE(SearchWindowShown(Shown())) << key;
  }
  EXPECT_FALSE(s.Modified);
}

TEST_F(Update, TheFlowEndsWhenASearchGivesNoMovie) {
  // No name, Esc, no hit, no number, 0 and a negative number each end the flow, with no key left
  // over.
  const char* endings[] = {"<Enter>",           "<Esc>",
                           "nothing<Enter>",    "zu<Enter><Enter>",
                           "zu<Enter>0<Enter>", "zu<Enter>-1<Enter>"};
  for (const char* keys : endings) {
    EXPECT_TRUE(Run(UpdateMenu, keys)) << keys;
    EXPECT_EQ(backend.EventsLeft(), 0U) << keys;
  }
  EXPECT_FALSE(s.Modified);
}

}  // namespace
