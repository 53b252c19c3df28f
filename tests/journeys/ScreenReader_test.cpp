// The screen-reader mode in a real terminal: at every step of entering,
// looking up and deleting a movie the cursor is shown where the user reads
// or acts next, as a braille display following it needs; the screens are
// the same as without the mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journeys/TmuxSession.h"

namespace {

struct Step {
  std::vector<std::string> keys;
  const char* shows;  // a text of the screen the keys lead to
  int col, row;       // where the cursor stands, from 1
};

std::vector<std::string> Letters(const std::string& text) {
  std::vector<std::string> keys;
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> Enters(int n) { return std::vector<std::string>(n, "Enter"); }

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
const Step Journey[] = {
  {{},                  "Cassadex",                  48, 10},  // after the title
  {{"Space"},           "Enter Movie",               36, 9},   // the menu's first key
  {{"e"},               "What is the Name ?",        34, 14},  // in the field, as ever
  {Then(Letters("Alien"), Enters(9)),
                        "Press Any Key to Continue", 53, 24},  // after the prompt
  {{"Space"},           "What is the Name ?",        34, 14},
  {{"Enter"},           "Enter Movie",               36, 9},
  {{"l"},               "Look up by :",              36, 6},
  {{"a"},               "What is the Movie ?",       30, 12},
  {Then(Letters("al"), {"Enter"}),
                        "Which one ?",               42, 23},  // after the question
  {{"1", "Enter"},      "Any Other Key to Continue", 62, 25},
  {{"Space"},           "What is the Movie ?",       30, 12},
  {{"Enter"},           "Look up by :",              36, 6},
  {{"x"},               "Enter Movie",               36, 9},
  {{"d"},               "What is the Movie ?",       30, 12},
  {Then(Letters("al"), {"Enter"}),
                        "Which one ?",               42, 23},
  {{"1", "Enter"},      "Delete this Movie ?",       49, 12},
  {{"y"},               "Are you SURE ?",            44, 14},
  {{"y"},               "What is the Movie ?",       30, 12},
  {{"Enter"},           "Enter Movie",               36, 9},
  {{"x"},               "Do you want to save the file ?", 55, 3},
};
// clang-format on

TEST(ScreenReader, TheCursorStandsWhereTheUserActsAtEveryStep) {
  SessionOptions options;
  options.environment = {"CASSADEX_SCREEN_READER=1"};
  TmuxSession session(options);
  for (const Step& step : Journey) {
    SCOPED_TRACE(step.shows);
    session.Keys(step.keys);
    const std::string expected =
        "1 " + std::to_string(step.col - 1) + " " + std::to_string(step.row - 1);
    ASSERT_TRUE(session.WaitUntil(
        [&] {
          return session.Screen().find(step.shows) != std::string::npos &&
                 session.Query("#{cursor_flag} #{cursor_x} #{cursor_y}") == expected;
        },
        "the cursor shown at " + std::to_string(step.col) + ", " + std::to_string(step.row)))
        << session.Query("#{cursor_flag} #{cursor_x} #{cursor_y}");
  }
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack());
}

}  // namespace
