// The field prompts: question, field position and width, which fields open
// empty, the cards before and after, and the name prompt's own rules.

#include <string>

#include "edit/FieldPrompts.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"

namespace {

constexpr char Dot = static_cast<char>(250);

// How a field opens: with its stored value, empty for every slot, or empty only when the slot lies
// past MovieCount, so that a deleted movie's text does not show up in a new one.
enum class Opens { WithValue, Empty, EmptyForNewSlot };

struct PromptCase {
  void (*prompt)(Program&);
  // Written with its underscores, as the prompt prints it; Visible strips those that the open
  // field covers.
  const char* question;
  int col, width;
  Opens opens;
  bool cardBefore, cardAfter;
  // A function rather than a fixed reference, because the field depends on CurrentIndex, which the
  // test sets before each call.
  TextRef (*field)(ProgramState&);
};

#define FIELD(expr) [](ProgramState& s) -> TextRef { return expr; }
// The column follows from the question: "What is the Type ? " is 19 characters from column 15, so
// the field starts at 34. "What is the Comment ? " is 22, which gives 37.
const PromptCase PromptCases[] = {
    {PromptType, "What is the Type ? ________", 34, 8, Opens::Empty, false, false,
     FIELD(s.Movies[s.CurrentIndex].Type)},
    {PromptTape, "What is the Tape ? ____", 34, 4, Opens::Empty, false, false,
     FIELD(s.Movies[s.CurrentIndex].Tape)},
    {PromptComment, "What is the Comment ? __________________", 37, 18, Opens::EmptyForNewSlot,
     true, true, FIELD(s.Movies[s.CurrentIndex].Comment)},
    {PromptStarKey, "Who is the Star ?", 37, 18, Opens::WithValue, false, false, FIELD(s.StarKey)},
    {PromptStar1, "Who is Star #1 ?", 37, 18, Opens::EmptyForNewSlot, true, true,
     FIELD(s.Movies[s.CurrentIndex].Star1)},
    {PromptStar2, "Who is Star #2 ?", 37, 18, Opens::EmptyForNewSlot, true, true,
     FIELD(s.Movies[s.CurrentIndex].Star2)},
    {PromptStar3, "Who is Star #3 ?", 37, 18, Opens::EmptyForNewSlot, true, true,
     FIELD(s.Movies[s.CurrentIndex].Star3)},
    {PromptRatingKey, "What is the Rating ?", 37, 6, Opens::Empty, false, false,
     FIELD(s.Movies[s.CurrentIndex].Rating)},
    {PromptRating, "What is the Rating ?", 37, 6, Opens::EmptyForNewSlot, true, true,
     FIELD(s.Movies[s.CurrentIndex].Rating)},
    {PromptRunTime, "What is the Run Time ?", 37, 12, Opens::EmptyForNewSlot, true, true,
     FIELD(s.Movies[s.CurrentIndex].RunTime)},
};
#undef FIELD

class FieldPrompts : public FlowTest {
 protected:
  FieldPrompts() {
    AddMovie(
        {"Casablanca", "Drama", "T12", "classic", "Bogart", "Bergman", "Rains", "PG", "102 min"});
    // What an earlier, deleted movie left in the first free slot.
    MovieRec& stale = s.Movies[2];
    // TextRef writes through to the record, so assigning to the copy t fills the slot itself.
    // MovieCount stays 1, which leaves slot 2 free but not blank.
    for (TextRef t : {TextRef(stale.Name), TextRef(stale.Type), TextRef(stale.Tape),
                      TextRef(stale.Comment), TextRef(stale.Star1), TextRef(stale.Star2),
                      TextRef(stale.Star3), TextRef(stale.Rating), TextRef(stale.RunTime)})
      t.assign("old");
    s.StarKey.assign("Smith");
  }
  // A screen that only a card drawn by the prompt would clear.
  void MarkRow2() {
    p.console.ClearScreen();
    // WriteAt takes the column first, then the row. The mark lies on the row of the card's Name
    // line, so a card drawn there wipes it.
    p.toolkit.WriteAt(1, 2, Red, Green, "mark");
  }
  // Runs the prompt and keeps the screen it first waited on, when the
  // field had just opened.
  bool RunFromOpening(void (*prompt)(Program&), const char* keys) {
    backend.RecordFrames(true);
    // Shown now, so that the opening differs from the screen shown last.
    p.console.Present();
    // Counted after the Present above, this is the index of the first frame that the prompt itself
    // shows. If it shows none, at() below throws.
    const std::size_t first = backend.Frames().size();
    const bool ended = Run(prompt, keys);
    opening = backend.Frames().at(first);
    return ended;
  }
  // The question as it stays visible: its underscores lie under the field.
  static std::string Visible(const char* question) {
    std::string q = question;
    // Cuts only trailing underscores; the blank before them stays. A question without any is
    // returned whole.
    q.erase(q.find_last_not_of('_') + 1);
    return q;
  }
  Grid opening;

  static std::string Field(const std::string& text, int width) {
    std::string cells = text;
    // Fills up to the field's width with the dot byte, and would also cut a longer text to it.
    cells.resize(static_cast<std::size_t>(width), Dot);
    return cells;
  }
};

TEST_F(FieldPrompts, QuestionFieldEmptyingAndCards) {
  for (const PromptCase& c : PromptCases) {
    // Slot 1 holds a stored movie and slot 2 is the first free one, so every prompt is tried on
    // both sides of MovieCount.
    for (const std::int16_t slot : {std::int16_t{1}, std::int16_t{2}}) {
      const std::string what = std::string(c.question) + " slot " + std::to_string(slot);
      s.CurrentIndex = slot;
      TextRef field = c.field(s);
      // A copy, because the view refers to the field that the prompt is about to change.
      const std::string before(field.view());
      const bool empty =
          c.opens == Opens::Empty || (c.opens == Opens::EmptyForNewSlot && slot == 2);
      const std::string opened = empty ? "" : before;
      MarkRow2();

      // The Z is added to whatever the field opened with. Star #1 in slot 1 opens with Bogart and
      // stores BogartZ; Type opens empty and stores only Z, although Drama was there.
      ASSERT_TRUE(RunFromOpening(c.prompt, "Z<Enter>")) << what;
      const std::string question = Visible(c.question);
      EXPECT_TRUE(TextAt(opening, {.row = 14, .col = 15}, question, Attr(White, Blue))) << what;
      EXPECT_TRUE(TextAt(opening, {.row = 14, .col = c.col}, Field(opened, c.width),
                         Attr(Black, LightGrey)))
          << what;
      EXPECT_EQ(RowText(opening, 14).find('_'), std::string::npos) << what;
      EXPECT_EQ(opening.cursorShape, CursorShape::Underline) << what;
      // Exactly one of these two holds: either the card was drawn first and wiped the mark, or the
      // screen was left as it was.
      EXPECT_EQ(TextAt(opening, {.row = 2, .col = 15}, "Name", Attr(White, Blue)), c.cardBefore)
          << what;
      EXPECT_EQ(TextAt(opening, {.row = 2, .col = 1}, "mark", Attr(Red, Green)), !c.cardBefore)
          << what;

      const std::string stored = opened + "Z";
      EXPECT_EQ(field.view(), stored) << what;
      const Grid& g = p.layer.grid;
      EXPECT_EQ(g.cursorShape, CursorShape::Hidden) << what;
      // Drawing the card again clears the question on row 14. Prompts without that leave the
      // question and the typed value standing.
      if (c.cardAfter) {
        EXPECT_EQ(RowText(g, 14), std::string(80, ' ')) << what;
        EXPECT_TRUE(TextAt(g, {.row = 2, .col = 15}, "Name", Attr(White, Blue))) << what;
      } else {
        EXPECT_TRUE(TextAt(g, {.row = 14, .col = 15}, question, Attr(White, Blue))) << what;
        EXPECT_TRUE(
            TextAt(g, {.row = 14, .col = c.col}, Field(stored, c.width), Attr(Black, LightGrey)))
            << what;
      }
      // Puts the value back for the next case, since several prompts share a field, such as the
      // two for the rating.
      field.assign(before);
    }
  }
}

TEST_F(FieldPrompts, EscOnAFieldOpenedEmptyLeavesItEmptyWithItsBytesBehind) {
  s.CurrentIndex = 1;
  ASSERT_TRUE(Run(PromptType, "<Esc>"));
  // Opening the field empty sets only the length to 0. The five letters stay in the record, and
  // Esc does not restore the length.
  EXPECT_EQ(s.Movies[1].Type.length, 0);
  EXPECT_EQ(std::string(s.Movies[1].Type.chars, 5), "Drama");
}

TEST_F(FieldPrompts, TheStarKeyOpensWithTheStarSearchedLast) {
  s.CurrentIndex = 0;
  // Alt-D empties the field first; without it Jones would be added to Smith. Esc in the second run
  // then keeps the value the field opened with.
  ASSERT_TRUE(Run(PromptStarKey, "<A-d>Jones<Enter>"));
  ASSERT_TRUE(Run(PromptStarKey, "<Esc>"));
  EXPECT_TRUE(TextAt(Shown(), {.row = 14, .col = 37}, Field("Jones", 18), Attr(Black, LightGrey)));
  EXPECT_EQ(s.StarKey.view(), "Jones");
}

TEST_F(FieldPrompts, ALookUpKeyGoesIntoSlotZero) {
  // Stored movies start at slot 1, so slot 0 can hold a search key without touching any of them or
  // the count.
  s.CurrentIndex = 0;
  ASSERT_TRUE(Run(PromptTape, "V07<Enter>"));
  EXPECT_EQ(s.Movies[0].Tape.view(), "V07");
  EXPECT_EQ(s.Movies[1].Tape.view(), "T12");
  EXPECT_EQ(s.MovieCount, 1);
}

// The name prompt: keys, then the name, Aborted, and whether the card
// was drawn again at the end.
struct NameCase {
  std::int16_t slot;
  const char* name;  // in the slot before
  const char* keys;
  // What the field shows when it opens, which differs from the name for a free slot or the help
  // word.
  const char* opened;
  const char* stored;
  bool aborted;
  bool cardAfter;
};

// An empty answer puts the old name back and sets Aborted. Esc returns to the opening value: empty
// in a free slot, so that aborts, but Casablanca in a stored one, so that counts as an answer. A
// help word is wiped before the field opens, so nothing is left to put back.
const NameCase NameCases[] = {
    {2, "old", "<Enter>", "", "old", true, false},
    {2, "old", "<Esc>", "", "old", true, false},
    {2, "old", "Alien<Enter>", "", "Alien", false, true},
    {1, "Casablanca", "<A-d><Enter>", "Casablanca", "Casablanca", true, false},
    {1, "Casablanca", "<Esc>", "Casablanca", "Casablanca", false, true},
    {1, "Casablanca", "<BS><BS><Esc>", "Casablanca", "Casablanca", false, true},
    {1, "Casablanca", " II<Enter>", "Casablanca", "Casablanca II", false, true},
    {1, "hElP", "<Enter>", "", "", true, false},
    {2, "HELP", "<Esc>", "", "", true, false},
    {1, " help", "<Esc>", " help", " help", false, true},
};

TEST_F(FieldPrompts, NameRules) {
  for (const NameCase& c : NameCases) {
    const std::string what = std::string(c.name) + " | " + c.keys;
    s.CurrentIndex = c.slot;
    s.Movies[c.slot].Name.assign(c.name);
    // Reset for each case, because the prompt only ever sets this flag.
    s.Aborted = false;
    ASSERT_TRUE(RunFromOpening(PromptName, c.keys)) << what;
    // The card is drawn before the name is looked at, so it shows even the help word or a stale
    // name that the field then opens without.
    EXPECT_TRUE(TextAt(opening, {.row = 2, .col = 30}, c.name, Attr(LightCyan, Blue))) << what;
    EXPECT_TRUE(
        TextAt(opening, {.row = 13, .col = 15}, "(<ENTER> to Abort)", Attr(LightCyan, Blue)))
        << what;
    EXPECT_TRUE(TextAt(opening, {.row = 14, .col = 15}, "What is the Name ? ", Attr(White, Blue)))
        << what;
    EXPECT_TRUE(
        TextAt(opening, {.row = 14, .col = 34}, Field(c.opened, 40), Attr(Black, LightGrey)))
        << what;

    EXPECT_EQ(s.Movies[c.slot].Name.view(), c.stored) << what;
    EXPECT_EQ(s.Aborted, c.aborted) << what;
    const Grid& g = p.layer.grid;
    // Row 14 is blank only if the card was drawn again; after an abort the question still stands
    // there.
    EXPECT_EQ(RowText(g, 14) == std::string(80, ' '), c.cardAfter) << what;
    if (c.cardAfter) {
      EXPECT_TRUE(TextAt(g, {.row = 2, .col = 30}, c.stored, Attr(LightCyan, Blue))) << what;
    }
    EXPECT_EQ(g.cursorShape, CursorShape::Hidden) << what;
  }
}

TEST_F(FieldPrompts, TheNamePromptNeverClearsAborted) {
  s.CurrentIndex = 2;
  // The flag stays set although a name is stored, so a caller has to clear it before asking or it
  // will take the answer for an abort.
  s.Aborted = true;
  ASSERT_TRUE(Run(PromptName, "Alien<Enter>"));
  EXPECT_TRUE(s.Aborted);
  EXPECT_EQ(s.Movies[2].Name.view(), "Alien");
}

TEST(HelpWord, OnlyTheFourLettersInAnyCase) {
  for (const char* yes : {"help", "Help", "HELP", "hElP"}) EXPECT_TRUE(IsHelpWord(yes)) << yes;
  // The length must match as well: a blank on either side or one letter more or less makes it an
  // ordinary text.
  for (const char* no : {" help", "help ", "helps", "hel", "", "HELP!"})
    EXPECT_FALSE(IsHelpWord(no)) << no;
}

}  // namespace
