// The terminal backend's cell writer, from what the terminal shows and
// what is wanted to the bytes, for real terminfo entries kept with the
// tests: the moves it picks, the attributes it switches on and off in
// each terminal family, the last cell of a terminal that scrolls, colours
// and glyphs on terminals that have fewer, the cursor.

#include "terminal/TerminalWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Utf8.h"
#include "screen/Colours.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalLooks.h"

namespace {

std::optional<std::string> InUtf8(char32_t ch) {
  std::string bytes;
  AppendUtf8(bytes, ch);
  return bytes;
}

std::optional<std::string> AsciiOnly(char32_t ch) {
  if (ch >= 0x80) return std::nullopt;
  return std::string(1, static_cast<char>(ch));
}

// The entry from the sources beside these tests, compiled into the build
// folder: ncurses reads only the folder TERMINFO names, so the machine's
// entries never count.
TerminalCapabilities Entry(const char* type) {
  const char* before = std::getenv("TERMINFO");
  const std::optional<std::string> kept =
      before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TERMINFO", CASSADEX_TEST_TERMINFO, 1);
  TerminalCapabilities caps;
  EXPECT_TRUE(CapabilitiesOf(type, caps))
      << "no entry for " << type << " in " CASSADEX_TEST_TERMINFO;
  if (kept)
    setenv("TERMINFO", kept->c_str(), 1);
  else
    unsetenv("TERMINFO");
  return caps;
}

// The console colours, light cyan on blue, without a cursor.
Grid Console() {
  Grid g;
  g.cells.fill(Cell{' ', Attr(LightCyan, Blue)});
  g.cursorShape = CursorShape::Hidden;
  return g;
}

void Put(Grid& g, OneBasedSpot start, std::string_view text, std::uint8_t attr) {
  for (const char c : text) {
    g.at(start) = Cell{static_cast<std::uint8_t>(c), attr};
    ++start.col;
  }
}

// A terminal that shows `before` with the cursor at a cell of the screen,
// in the pen of that cell, as the writer leaves a visible cursor.
struct Terminal {
  explicit Terminal(TerminalCapabilities c, const TerminalLooks::Encoder& encode = InUtf8)
      : caps(std::move(c)), looks(caps, encode), writer(caps, looks) {}

  void Shows(const Grid& before, OneBasedSpot cursor) {
    writer.Write(shown, before);
    shown.cursorKnown = true;
    shown.wrapPending = false;
    shown.cursor = ZeroBased(cursor);
    shown.pen = looks.Of(before.at(cursor)).pen;
  }
  std::string Then(const Grid& after) { return writer.Write(shown, after); }

  TerminalCapabilities caps;
  TerminalLooks looks;
  TerminalWriter writer;
  TerminalShown shown;
};

struct Change {
  const char* name;
  OneBasedSpot cursor;  // before
  std::function<void(Grid&)> change;
  std::string bytes;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

constexpr std::uint8_t Field = Attr(Black, LightGrey), Text = Attr(White, Blue);

// clang-format off
const Change Moves[] = {
    {"TypedWhereTheCursorIs", {.row = 5, .col = 30}, [](Grid& g) { Put(g, {.row = 5, .col = 30}, "A", Field); }, "A"},
    {"UnchangedCellsBetweenWrittenAgain", {.row = 5, .col = 30}, [](Grid& g) { Put(g, {.row = 5, .col = 32}, "c", Field); }, "  c"},
    {"FarAlongTheRowByCount", {.row = 5, .col = 10}, [](Grid& g) { Put(g, {.row = 5, .col = 40}, "x", Text); }, "\033[30Cx"},
    {"BackTwoBySingleSteps", {.row = 5, .col = 12}, [](Grid& g) { Put(g, {.row = 5, .col = 10}, "x", Text); }, "\b\bx"},
    {"StartOfTheNextRow", {.row = 5, .col = 50}, [](Grid& g) { Put(g, {.row = 6, .col = 1}, "x", Text); }, "\r\nx"},
    {"DownOneSameColumn", {.row = 5, .col = 20}, [](Grid& g) { Put(g, {.row = 6, .col = 20}, "x", Text); }, "\nx"},
    {"FarAwayByPosition", {.row = 2, .col = 70}, [](Grid& g) { Put(g, {.row = 20, .col = 5}, "x", Text); }, "\033[20;5H\033[97mx"},
    {"TwoRunsOnePenNoSecondColourChange", {.row = 5, .col = 5},
     [](Grid& g) { Put(g, {.row = 5, .col = 10}, "ab", Field); Put(g, {.row = 5, .col = 60}, "cd", Field); },
     "\033[5C\033[30;47mab\033[48Ccd"},
    {"ForegroundOnly", {.row = 5, .col = 10}, [](Grid& g) { Put(g, {.row = 5, .col = 10}, "x", Attr(Yellow, Blue)); }, "\033[93mx"},
};
// clang-format on

class Moving : public ::testing::TestWithParam<Change> {};

TEST_P(Moving, TheShortestMoveAndOnlyTheAttributesThatDiffer) {
  const Change& c = GetParam();
  Terminal t(Entry("xterm-256color"));
  Grid before = Console();
  Put(before, {.row = 5, .col = 1}, std::string(80, 'z'), Text);
  Put(before, {.row = 5, .col = 30}, std::string(10, ' '), Field);
  t.Shows(before, c.cursor);
  Grid after = before;
  c.change(after);
  EXPECT_EQ(t.Then(after), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Xterm, Moving, ::testing::ValuesIn(Moves),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TerminalWriter, NothingChangedSendsNothingAndTheCursorStaysPut) {
  Terminal t(Entry("xterm-256color"));
  Grid g = Console();
  g.cursorShape = CursorShape::Underline;
  g.cursor.col = 20;
  g.cursor.row = 14;
  const std::string first = t.Then(g);
  EXPECT_NE(first, "");
  EXPECT_EQ(t.Then(g), "");
}

TEST(TerminalWriter, AScreenOfOneBlankIsJustTheClear) {
  Terminal t(Entry("xterm-256color"));
  EXPECT_EQ(t.Then(Console()), "\033(B\033[0;96;44m\033[H\033[2J\033[?25l");
}

TEST(TerminalWriter, ATerminalWithoutBackgroundEraseGetsItsBlanksWritten) {
  Terminal t(Entry("tmux-256color"));
  const std::string bytes = t.Then(Console());
  EXPECT_EQ(bytes.substr(0, 6), "\033[H\033[J");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), ' '), 80 * 25);
}

TEST(TerminalWriter, AScreenMostlyChangedIsClearedAndPaintedWholeWhereThatIsShorter) {
  Terminal t(Entry("xterm-256color"));
  Grid full = Console();
  for (int row = 1; row <= ScreenRows; ++row)
    Put(full, {.row = row, .col = 1}, std::string(80, 'z'), Text);
  t.Shows(full, {.row = 1, .col = 1});
  Grid after = Console();
  Put(after, {.row = 25, .col = 1}, "z", Text);
  EXPECT_EQ(t.Then(after), "\033[96m\033[H\033[2J\033[24B\033[97mz");
}

TEST(TerminalWriter, ATerminalThatCannotClearGetsEveryRowWritten) {
  TerminalCapabilities caps = Entry("xterm-256color");
  caps.clear.clear();
  Terminal t(caps);
  const std::string bytes = t.Then(Console());
  std::size_t erased = 0;
  for (auto at = bytes.find("\033[K"); at != std::string::npos; at = bytes.find("\033[K", at + 1))
    ++erased;
  EXPECT_EQ(erased, 25U) << bytes;
}

TEST(TerminalWriter, ARunOfBlanksIsErasedWhereThatIsShorter) {
  Terminal t(Entry("xterm-256color"));
  Grid before = Console();
  Put(before, {.row = 3, .col = 1}, std::string(80, 'z'), Text);
  t.Shows(before, {.row = 3, .col = 1});
  Grid after = before;
  Put(after, {.row = 3, .col = 1}, std::string(30, ' '), Attr(LightCyan, Blue));
  Put(after, {.row = 3, .col = 41}, std::string(40, ' '), Attr(LightCyan, Blue));
  EXPECT_EQ(t.Then(after), "\033[96m\033[30X\033[40C\033[K");
}

struct Switch {
  const char* name;
  const char* type;
  std::uint8_t from, to;  // the cell written before and the one written now
  std::string bytes;
  bool noColour = false;  // the entry without its colours, as NO_COLOR asks
};

void PrintTo(const Switch& c, std::ostream* os) { *os << c.name; }

class Attributes : public ::testing::TestWithParam<Switch> {};

TEST_P(Attributes, AreSwitchedOnAndOffAsTheCellsChange) {
  const Switch& c = GetParam();
  Terminal t(c.noColour ? WithoutColours(Entry(c.type)) : Entry(c.type));
  t.Shows(Console(), {.row = 5, .col = 10});
  t.shown.pen = t.looks.Of(Cell{'x', c.from}).pen;
  Grid after = Console();
  Put(after, {.row = 5, .col = 10}, "x", c.to);
  EXPECT_EQ(t.Then(after), c.bytes + "x");
}

// Each family's attributes, each both ways: colours where the terminal has
// sixteen, bold for the light foregrounds where it has eight, and reverse
// for the light backgrounds where it has none.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, Attributes, ::testing::Values(
    Switch{"XtermLightForegroundOn", "xterm-256color", Attr(LightGrey, Blue), Attr(White, Blue), "\033[97m"},
    Switch{"XtermLightForegroundOff", "xterm-256color", Attr(White, Blue), Attr(LightGrey, Blue), "\033[37m"},
    Switch{"XtermBackgroundChanged", "xterm-256color", Attr(Black, Blue), Attr(Black, LightGrey), "\033[47m"},
    Switch{"TmuxLightForegroundOff", "tmux-256color", Attr(White, Blue), Attr(LightGrey, Blue), "\033[37m"},
    Switch{"TmuxBackgroundOff", "tmux-256color", Attr(Black, LightGrey), Attr(Black, Blue), "\033[44m"},
    Switch{"LinuxBoldOn", "linux", Attr(LightGrey, Blue), Attr(White, Blue), "\033[1m"},
    Switch{"LinuxBoldOff", "linux", Attr(White, Blue), Attr(LightGrey, Blue), "\033[m\017\033[37;44m"},
    Switch{"ScreenBoldOn", "screen", Attr(LightGrey, Blue), Attr(White, Blue), "\033[1m"},
    Switch{"ScreenBoldOff", "screen", Attr(White, Blue), Attr(LightGrey, Blue), "\033[m\017\033[37;44m"},
    Switch{"Vt220ReverseOn", "vt220", Attr(LightGrey, Blue), Attr(Black, LightGrey), "\033[7m"},
    Switch{"Vt220ReverseOff", "vt220", Attr(Black, LightGrey), Attr(LightGrey, Blue), "\033[m\033(B"},
    Switch{"Vt220BoldOn", "vt220", Attr(LightGrey, Blue), Attr(White, Blue), "\033[1m"},
    Switch{"Vt220BoldOffReverseOn", "vt220", Attr(White, Blue), Attr(Black, LightGrey), "\033[m\033(B\033[7m"},
    Switch{"Vt220ReverseOffBoldOn", "vt220", Attr(Black, LightGrey), Attr(White, Blue), "\033[m\033(B\033[1m"},
    // Without colours by the user's wish: the screen's own text plain, a
    // field underlined alone, a window reverse, other light text bold.
    Switch{"NoColourFieldOn", "xterm-256color", Attr(LightCyan, Blue), Attr(Black, LightGrey), "\033[4m", true},
    Switch{"NoColourFieldOff", "xterm-256color", Attr(Black, LightGrey), Attr(LightCyan, Blue), "\033(B\033[m", true},
    Switch{"NoColourWindowOn", "xterm-256color", Attr(LightCyan, Blue), Attr(LightGrey, Brown), "\033[7m", true},
    Switch{"NoColourFieldInAWindow", "xterm-256color", Attr(White, Brown), Attr(Black, LightGrey), "\033(B\033[0;4m", true},
    Switch{"NoColourHighlightOn", "vt220", Attr(LightCyan, Blue), Attr(White, Blue), "\033[1m\033(B", true},
    Switch{"NoColourHighlightOff", "vt220", Attr(White, Red), Attr(LightCyan, Blue), "\033[m\033(B", true}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

struct Downgrade {
  const char* type;
  std::string pen;  // light green on green
};

void PrintTo(const Downgrade& d, std::ostream* os) { *os << d.type; }

class Colours : public ::testing::TestWithParam<Downgrade> {};

TEST_P(Colours, ALightForegroundOnALightBackgroundAsTheTypeCan) {
  Terminal t(Entry(GetParam().type));
  t.Shows(Console(), {.row = 5, .col = 10});
  t.shown.pen = Pen{};
  Grid after = Console();
  Put(after, {.row = 5, .col = 10}, "x", Attr(LightGreen, Green));
  EXPECT_EQ(t.Then(after), GetParam().pen + "x");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Types, Colours, ::testing::Values(
    Downgrade{"xterm-256color", "\033[92;42m"},      // sixteen colours
    Downgrade{"linux", "\033[1;32;42m"},            // eight and bold
    Downgrade{"vt220", "\033[1;7m"}),               // bold, and reverse for a light background
    [](const auto& p) { std::string n = p.param.type; std::erase(n, '-'); return n; });
// clang-format on

struct GlyphCase {
  const char* name;
  const char* type;
  bool utf8, lineDrawing;
  std::uint8_t byte;
  std::string bytes;
};

void PrintTo(const GlyphCase& g, std::ostream* os) { *os << g.name; }

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, TheLocalesGlyphElseLineDrawingElseAscii) {
  const GlyphCase& c = GetParam();
  TerminalCapabilities caps = Entry(c.type);
  if (!c.lineDrawing) caps.lineDrawing.clear();
  Terminal t(caps, c.utf8 ? TerminalLooks::Encoder(InUtf8) : AsciiOnly);
  t.Shows(Console(), {.row = 5, .col = 10});
  t.shown.lineDrawing = false;
  Grid after = Console();
  after.at({.row = 5, .col = 10}) = Cell{c.byte, Attr(LightCyan, Blue)};
  after.at({.row = 5, .col = 11}) = Cell{'a', Attr(LightCyan, Blue)};
  EXPECT_EQ(t.Then(after), c.bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fallbacks, Glyphs, ::testing::Values(
    GlyphCase{"Utf8DoubleLine", "xterm-256color", true, true, 0xCD, "\xE2\x95\x90" "a"},
    GlyphCase{"Utf8Face", "xterm-256color", true, true, 0x01, "\xE2\x98\xBA" "a"},
    GlyphCase{"LineDrawingSet", "vt220", false, true, 0xCD, "\033(0q\033(Ba"},
    GlyphCase{"ShiftedLineDrawingSet", "linux", false, true, 0xB3, "\016x\017a"},
    GlyphCase{"AsciiWithoutTheSet", "vt220", false, false, 0xC9, "+a"},
    GlyphCase{"NoGlyphAtAll", "xterm-256color", false, true, 0x82, "?a"},
    GlyphCase{"NoBreakSpace", "vt220", false, true, 0xFF, " a"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

struct LastCellCase {
  const char* name;
  bool lateWrap;                     // xenl; without it (but with am) the last cell scrolls
  bool insertCharacter, insertMode;  // ich1, smir and rmir
  std::string bytes;                 // for Z in the last cell, the cell before it blank
};

void PrintTo(const LastCellCase& c, std::ostream* os) { *os << c.name; }

class LastCell : public ::testing::TestWithParam<LastCellCase> {};

TEST_P(LastCell, IsWrittenWithoutScrollingTheScreen) {
  const LastCellCase& c = GetParam();
  TerminalCapabilities caps = Entry("linux");
  caps.lateWrap = c.lateWrap;
  if (!c.insertCharacter) caps.insertOne.clear();
  if (!c.insertMode) caps.insertOn.clear();
  Terminal t(caps);
  t.Shows(Console(), {.row = 1, .col = 1});
  Grid after = Console();
  Put(after, {.row = 25, .col = 80}, "Z", Text);
  EXPECT_EQ(t.Then(after), c.bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Linux, LastCell, ::testing::Values(
    // Z goes into the cell before, and the blank is inserted in front of it.
    LastCellCase{"ByInsertingACharacter", false, true, true, "\033[25;79H\033[37mZ\b\033[36m\033[@ "},
    LastCellCase{"InInsertMode", false, false, true, "\033[25;79H\033[37mZ\b\033[36m\033[4h \033[4l"},
    LastCellCase{"LeftAloneWithoutInserting", false, false, false, ""},
    LastCellCase{"PlainlyWhereTheWrapWaits", true, false, false, "\033[25;80H\033[37mZ"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

TEST(Cursor, ShownInItsShapeAndHiddenAgain) {
  Terminal t(Entry("xterm-256color"));
  t.Shows(Console(), {.row = 1, .col = 1});
  Grid field = Console();
  field.cursorShape = CursorShape::Underline;
  field.cursor.col = 3;
  EXPECT_EQ(t.Then(field), "  \033[?12l\033[?25h\033[4 q");  // two blanks written again
  field.cursorShape = CursorShape::Block;
  EXPECT_EQ(t.Then(field), "\033[2 q");
  EXPECT_EQ(t.Then(Console()), "\033[?25l");
}

TEST(Cursor, BlockIsVeryVisibleWhereTheTerminalHasNoShapes) {
  Terminal t(Entry("linux"));
  t.Shows(Console(), {.row = 1, .col = 1});
  Grid field = Console();
  field.cursorShape = CursorShape::Block;
  EXPECT_EQ(t.Then(field), "\033[?25h\033[?8c");
}

TEST(Notice, ClearsToBlackAndWritesTheLinesWithoutACursor) {
  Terminal t(Entry("xterm-256color"));
  t.shown.rows = 20;
  t.shown.cols = 60;
  EXPECT_EQ(t.writer.WriteNotice(t.shown, {"Too small.", "Really."}),
            "\033(B\033[0;37;40m\033[H\033[2JToo small.\r\nReally.\033[?25l");
  EXPECT_FALSE(t.shown.cellsKnown);
}

struct Joined {
  const char* name;
  std::string in, out;
};

void PrintTo(const Joined& j, std::ostream* os) { *os << j.name; }

class Sgr : public ::testing::TestWithParam<Joined> {};

TEST_P(Sgr, AdjacentSequencesBecomeOne) { EXPECT_EQ(JoinedSgr(GetParam().in), GetParam().out); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Sgr, ::testing::Values(
    Joined{"Two", "\033[31m\033[42m", "\033[31;42m"},
    Joined{"ResetFirst", "\033(B\033[m\033[1m\033[32m", "\033(B\033[0;1;32m"},
    Joined{"OneKeptAsItIs", "\033[m", "\033[m"},
    Joined{"NotAcrossOtherBytes", "\033[m\017\033[7m", "\033[m\017\033[7m"},
    Joined{"OtherSequencesUntouched", "\033[2J\033[31m", "\033[2J\033[31m"}),
    [](const auto& p) { return std::string(p.param.name); });
// clang-format on

}  // namespace
