// Keys and the mouse as terminals send them, seen through the help page of
// the main menu: F1 however the terminal encodes it, Alt+1 for terminal
// programs that keep F1, and any key or mouse action to go back; the
// mouse reports asked for; Ctrl-L, which paints the screen again.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "journeys/TmuxSession.h"

namespace {

struct Input {
  const char* name;
  std::vector<std::string> keys;  // tmux key names
  std::string bytes;              // or bytes as a terminal sends them
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.name; }

void Send(TmuxSession& session, const Input& input) {
  if (!input.keys.empty()) session.Keys(input.keys);
  if (!input.bytes.empty()) session.Bytes(input.bytes);
}

std::string InputName(const ::testing::TestParamInfo<Input>& param) { return param.param.name; }

class HelpFixture : public ::testing::TestWithParam<Input> {
 protected:
  void SetUp() override {
    session_.emplace(SessionOptions{.environment = {}, .helpFile = true});
    ASSERT_TRUE(ReachMenu(*session_));
  }
  std::optional<TmuxSession> session_;
};

::testing::AssertionResult HelpGone(TmuxSession& session) {
  return session.WaitUntil(
      [&] { return session.Screen().find("Help Screen") == std::string::npos; }, "the menu again");
}

// Mouse reports as xterm sends them: ESC [ M, the button plus 32, then
// the column and row plus 32 (counted from 1).
std::string MouseReport(int button, OneBasedSpot cell) {
  return std::string("\033[M") + static_cast<char>(32 + button) + static_cast<char>(32 + cell.col) +
         static_cast<char>(32 + cell.row);
}

const Input F1Keys[] = {
    {"F1", {"F1"}, ""},
    {"Alt1", {"M-1"}, ""},
    {"VT220F1", {}, "\033[11~"},
    {"LinuxConsoleF1", {}, "\033[[A"},
};

const Input AnyAction[] = {
    {"Esc", {"Escape"}, ""},
    {"AltD", {"M-d"}, ""},
    {"LeftButton", {}, MouseReport(0, {.row = 10, .col = 10})},
    {"RightButton", {}, MouseReport(2, {.row = 10, .col = 10})},
    {"PointerMovedACell",
     {},
     MouseReport(35, {.row = 10, .col = 10}) + MouseReport(35, {.row = 11, .col = 10})},
};

using OpensHelp = HelpFixture;

TEST_P(OpensHelp, FromTheMainMenuWhichComesBackIntact) {
  const std::string menu = session_->ColouredScreen();
  Send(*session_, GetParam());
  ASSERT_TRUE(session_->WaitForText("Help Screen"));
  EXPECT_TRUE(session_->WaitForText("Cassadex keeps the list of the movies"));
  session_->Keys({"Space"});
  EXPECT_TRUE(HelpGone(*session_));
  EXPECT_TRUE(session_->WaitUntil([&] { return session_->ColouredScreen() == menu; },
                                  "the main menu as it was"));
}

INSTANTIATE_TEST_SUITE_P(F1, OpensHelp, ::testing::ValuesIn(F1Keys), InputName);

using ClosesHelp = HelpFixture;

TEST_P(ClosesHelp, AnyKeyOrMouseAction) {
  session_->Keys({"F1"});
  ASSERT_TRUE(session_->WaitForText("Help Screen"));
  Send(*session_, GetParam());
  EXPECT_TRUE(HelpGone(*session_));
}

INSTANTIATE_TEST_SUITE_P(Actions, ClosesHelp, ::testing::ValuesIn(AnyAction), InputName);

TEST(Mouse, ReportingOfEveryMoveIsOnUnlessSwitchedOff) {
  TmuxSession withMouse;
  ASSERT_TRUE(ReachMenu(withMouse));
  EXPECT_EQ(withMouse.Query("#{mouse_any_flag} #{mouse_all_flag}"), "1 1");

  TmuxSession without({.environment = {"CASSADEX_MOUSE=off"}});
  ASSERT_TRUE(ReachMenu(without));
  EXPECT_EQ(without.Query("#{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag}"),
            "0 0 0");

  // Presses only: the pointer passing over the window moves nothing.
  TmuxSession clicks({.environment = {"CASSADEX_MOUSE=Clicks"}});
  ASSERT_TRUE(ReachMenu(clicks));
  EXPECT_EQ(clicks.Query("#{mouse_all_flag} #{mouse_button_flag} #{mouse_standard_flag}"), "0 0 1");
}

// Text another program writes into the terminal stays until Ctrl-L paints
// every cell again, at the menu and in a field, where it is no key: it
// neither beeps nor changes the field.
TEST(Repaint, CtrlLPaintsEveryCellAgainAndReachesNoScreen) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  const std::string menu = session.Screen();
  const auto writeFromOutside = [&](const char* text) {
    std::ofstream(session.Query("#{pane_tty}")) << "\033[12;5H" << text << std::flush;
    return session.WaitForText(text);
  };
  ASSERT_TRUE(writeFromOutside("Broadcast message from root"));
  session.Bytes("\x0c");
  EXPECT_TRUE(session.WaitUntil([&] { return session.Screen() == menu; }, "the menu again"));

  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Bytes("He");
  ASSERT_TRUE(session.WaitForText("Name ? He\u00b7"));
  const std::string field = session.Screen();
  ASSERT_TRUE(writeFromOutside("[1]+ Done"));
  session.Bytes("\x0c");
  EXPECT_TRUE(session.WaitUntil([&] { return session.Screen() == field; }, "the field again"));
  session.Bytes("at");
  EXPECT_TRUE(session.WaitForText("Name ? Heat\u00b7"));
  EXPECT_EQ(session.Query("#{window_bell_flag}"), "0");
}

}  // namespace
