// What the terminal shows: glyphs and colours for each kind of terminal
// and locale, the 80 x 25 screen at the top left of a larger terminal, and
// a notice on a smaller one, where keys do nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/TmuxSession.h"

namespace {

struct Terminal {
  const char* name;
  const char* term;
  const char* locale;
  const char* frame;        // the title's front window, top row
  bool lineDrawingSet;      // the frame drawn in the terminal's line-drawing set
  CellLook title, caption;  // "Cassadex" red on green; "Version 1.0b" light green on green
};

void PrintTo(const Terminal& t, std::ostream* out) { *out << t.term << " in " << t.locale; }

class Looks : public ::testing::TestWithParam<Terminal> {};

TEST_P(Looks, GlyphsAndColoursAsTheTerminalCanShowThem) {
  const Terminal& t = GetParam();
  TmuxSession session(
      {.environment = {std::string("TERM=") + t.term, std::string("LC_ALL=") + t.locale}});
  ASSERT_TRUE(session.WaitForText("Cassadex"));
  const std::string screen = session.Screen();
  EXPECT_NE(RowOf(screen, 7).find(t.frame), std::string::npos) << screen;
  const bool shiftedOut = RowOf(session.ColouredScreen(), 7).find('\x0e') != std::string::npos;
  EXPECT_EQ(shiftedOut, t.lineDrawingSet);
  if (std::string_view(t.locale) == "C") {
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](char c) { return (c & 0x80) == 0; }));
  }

  const auto same = [](const CellLook& a, const CellLook& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse;
  };
  EXPECT_TRUE(same(LookAt(session.ColouredScreen(), 40, 10), t.title));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_TRUE(same(LookAt(session.ColouredScreen(), 38, 1), t.caption));
}

// clang-format off
const Terminal Terminals[] = {
    // 16 colours: the light ones are colours of their own.
    {"Sixteen", "tmux-256color", "C.UTF-8", "╒═══════════════════╕", false,
     {"31", "42", false, false}, {"92", "42", false, false}},
    // 8 colours: a light foreground is bold.
    {"Eight", "screen", "C.UTF-8", "╒═══════════════════╕", false,
     {"31", "42", false, false}, {"32", "42", true, false}},
    // No colour: a light background is reverse video. No UTF-8 in the C
    // locale, so the frame is in the line-drawing set.
    {"None", "vt220", "C", "lqqqqqqqqqqqqqqqqqqqk", true,
     {"39", "49", false, true}, {"39", "49", true, true}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Terminals, Looks, ::testing::ValuesIn(Terminals),
                         [](const ::testing::TestParamInfo<Terminal>& param) {
                           return std::string(param.param.name);
                         });

TEST(Size, ALargerTerminalHasTheScreenAtTheTopLeftAndBlackBeyond) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Resize(100, 30);
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.Query("#{pane_width}") == "100"; }, "the resize"));
  ASSERT_TRUE(
      session.WaitUntil([&] { return RowOf(session.Screen(), 1).find("Version 1.0b") == 37; },
                        "the menu at the top left"));
  const std::string colours = session.ColouredScreen();
  EXPECT_EQ(LookAt(colours, 80, 25).bg, "44");  // the last cell of the screen, blue
  EXPECT_EQ(LookAt(colours, 81, 1).bg, "40");
  EXPECT_EQ(LookAt(colours, 100, 25).bg, "40");
}

TEST(Size, ASmallerTerminalShowsANoticeAndKeysDoNothing) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("This one is 60 x 20."));
  session.Keys({"X"});
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_TRUE(MenuStillUp(session));
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
