// One short journey under each kind of terminal and locale, its keys sent
// as that terminal type sends them (its terminfo strings): the title in
// its glyphs and colours, F1, the main menu, an edit that needs every
// editing key, a listing, X. The glyphs, colours and cursor must be the
// ones the type can show, and every key must act. And in locales whose
// glyphs may be two columns wide, every cell must still be one column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "journeys/CatalogueBytes.h"
#include "journeys/TerminalOutput.h"
#include "journeys/TmuxSession.h"
#include "support/PtySession.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

namespace {

struct Terminal {
  const char* name;
  const char* term;
  CellLook title, caption;  // "Cassadex" red on green; "Version 1.0b" light green on green
  bool alternateScreen;     // the shell's screen comes back at the end
  bool noColour = false;    // NO_COLOR set: attributes alone, a field underlined
};

struct Locale {
  const char* name;
  const char* locale;
  const char* frame;    // the title's front window, top row
  bool lineDrawingSet;  // the frame drawn in the terminal's line-drawing set
};

void PrintTo(const Terminal& t, std::ostream* out) { *out << t.name; }
void PrintTo(const Locale& l, std::ostream* out) { *out << l.name; }

// clang-format off
const Terminal Terminals[] = {
    // 16 colours: the light ones are colours of their own.
    {"Xterm", "xterm-256color", {"31", "42"}, {"92", "42"}, true},
    {"Tmux", "tmux-256color", {"31", "42"}, {"92", "42"}, true},
    // 8 colours: a light foreground is bold.
    {"Screen", "screen", {"31", "42"}, {"32", "42", true}, true},
    {"Linux", "linux", {"31", "42"}, {"32", "42", true}, false},
    // No colour: a light background is reverse video.
    {"Vt220", "vt220", {"39", "49", false, true}, {"39", "49", true, true}, false},
    // No colour wanted: every window reverse video, light text but the
    // screen's own bold, a field underlined.
    {"XtermNoColour", "xterm-256color", {"39", "49", false, true}, {"39", "49", true, true}, true,
     true},
    {"Vt220NoColour", "vt220", {"39", "49", false, true}, {"39", "49", true, true}, false, true},
};

const Locale Locales[] = {
    {"Utf8", "C.UTF-8", "╒═══════════════════╕", false},
    // No UTF-8: the frame is in the line-drawing set, all else ASCII.
    {"C", "C", "lqqqqqqqqqqqqqqqqqqqk", true},
};
// clang-format on

bool Same(const CellLook& a, const CellLook& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse &&
         a.underline == b.underline;
}

// The SGR sequences among the bytes that set a colour (30 to 49, 90 to
// 107, the terminal's own 39 and 49 too), as "\e[...m".
std::vector<std::string> ColourSequences(const std::string& bytes) {
  std::vector<std::string> found;
  for (std::size_t at = bytes.find("\033["); at != std::string::npos;
       at = bytes.find("\033[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::istringstream codes(bytes.substr(at + 2, end - at - 2));
    for (std::string c; std::getline(codes, c, ';');)
      if (c.size() >= 2 && (c[0] == '3' || c[0] == '4' || c[0] == '9' || c.rfind("10", 0) == 0)) {
        found.push_back("\\e[" + bytes.substr(at + 2, end - at - 2) + "m");
        break;
      }
  }
  return found;
}

::testing::AssertionResult CursorShown(TmuxSession& session, bool shown) {
  return session.WaitUntil([&] { return session.Query("#{cursor_flag}") == (shown ? "1" : "0"); },
                           shown ? "the cursor shown" : "the cursor hidden");
}

// What the terminal type sends for a key: the first of these capabilities
// it has (a VT220 has Find and Select where a PC has Home and End).
std::string KeyOf(const std::string& term, std::initializer_list<const char*> capabilities) {
  for (const char* capability : capabilities)
    if (std::string bytes = TerminfoString(term, capability); !bytes.empty()) return bytes;
  ADD_FAILURE() << term << " has none of " << *capabilities.begin();
  return {};
}

class Matrix : public ::testing::TestWithParam<std::tuple<Terminal, Locale>> {};

TEST_P(Matrix, AJourneyShowsAndActsAsTheTerminalTypeCan) {
  const auto& [t, l] = GetParam();
  const std::string term = t.term;
  std::vector<std::string> environment = {"TERM=" + term, std::string("LC_ALL=") + l.locale};
  if (t.noColour) environment.emplace_back("NO_COLOR=1");
  TmuxSession session({.environment = environment, .helpFile = true, .captureOutput = t.noColour});
  ASSERT_TRUE(session.WaitForText("Cassadex"));
  const std::string titleScreen = session.Screen();
  EXPECT_NE(RowOf(titleScreen, 7).find(l.frame), std::string::npos) << titleScreen;
  const bool shiftedOut = RowOf(session.ColouredScreen(), 7).find('\x0e') != std::string::npos;
  EXPECT_EQ(shiftedOut, l.lineDrawingSet);
  if (l.lineDrawingSet) {
    EXPECT_TRUE(std::all_of(titleScreen.begin(), titleScreen.end(),
                            [](char c) { return (c & 0x80) == 0; }));
  }
  EXPECT_TRUE(Same(LookAt(session.ColouredScreen(), {.row = 10, .col = 40}), t.title));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  EXPECT_TRUE(Same(LookAt(session.ColouredScreen(), {.row = 1, .col = 38}), t.caption));
  EXPECT_TRUE(CursorShown(session, false));

  session.Bytes(KeyOf(term, {"kf1"}));
  ASSERT_TRUE(session.WaitForText("Help Screen"));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));

  // Each key changes what the name becomes: without any one of them it
  // would not be "abcdefg".
  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  EXPECT_TRUE(CursorShown(session, true));
  EXPECT_EQ(LookAt(session.ColouredScreen(), {.row = 14, .col = 34}).underline, t.noColour);
  const std::string home = KeyOf(term, {"khome", "kfnd"}), end = KeyOf(term, {"kend", "kslt"});
  const std::string left = KeyOf(term, {"kcub1"}), right = KeyOf(term, {"kcuf1"});
  const std::string ins = KeyOf(term, {"kich1"}), del = KeyOf(term, {"kdch1"});
  const std::string backspace = KeyOf(term, {"kbs"}), altD = "\033d";
  for (const std::string& bytes :
       {std::string("zz"), altD, std::string("bdfx"), backspace, home, ins, std::string("a"), right,
        std::string("c"), end, left, std::string("e"), del, std::string("fg"), std::string("\r")})
    session.Bytes(bytes);
  ASSERT_TRUE(session.WaitForText("What is the Type ?"));
  EXPECT_EQ(TextAt(session.Screen(), {.row = 2, .col = 30}, 8), "abcdefg ");
  for (int field = 2; field <= 9; ++field) session.Bytes("\r");
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Bytes("\r");

  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"f"});
  ASSERT_TRUE(session.WaitForText("Total movies = 1"));
  EXPECT_EQ(TextAt(session.Screen(), {.row = 2, .col = 1}, 8), "abcdefg.");
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"x"});

  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Do you want to save the file ?"));
  session.Keys({"y"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.HandedBack(t.alternateScreen));
  if (t.noColour) {
    EXPECT_EQ(ColourSequences(session.Output()), std::vector<std::string>{});
  }
  EXPECT_TRUE(ReadFile(session.Folder() / "vcr.dat") == Catalogue({{"abcdefg"}}));
  EXPECT_EQ(ReadFile(session.Folder() / "nmbvcr.dat"), Count(1));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Matrix,
                         ::testing::Combine(::testing::ValuesIn(Terminals),
                                            ::testing::ValuesIn(Locales)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  std::get<1>(p.param).name;
                         });

// Names that hold every glyph but those of the console writer's controls.
std::vector<Fields> GlyphNames() {
  std::vector<Fields> movies;
  std::string name;
  for (int b = 1; b < 256; ++b) {
    if (b == 7 || b == 8 || b == 10 || b == 13) continue;
    name += static_cast<char>(b);
    if (name.size() == 30 || b == 255) movies.push_back({std::exchange(name, {})});
  }
  return movies;
}

// Locales of East Asia that have the line-drawing and many other glyphs
// of the screen, but two columns wide; tmux cannot show them, so the test
// reads what the program writes itself. They are made for the test with
// localedef, as few systems have them installed.
class WideGlyphLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string name = GetParam();
    const std::string language = name.substr(0, name.find('.'));
    if (!std::filesystem::exists("/usr/share/i18n/locales/" + language))
      GTEST_SKIP() << MissingTool("the locales package, whose sources localedef reads");
    const std::string make = "localedef -i " + language + " -f " + name.substr(name.find('.') + 1) +
                             " " + (locales_.path() / name).string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "localedef cannot make " << name;
    setenv("LOCPATH", locales_.path().c_str(), 1);  // for the test's look at the output
  }
  void TearDown() override { unsetenv("LOCPATH"); }
  const TempFolder locales_{TempFolder::Place::Stay};
};

TEST_P(WideGlyphLocale, EveryCellIsOneColumn) {
  const std::vector<Fields> movies = GlyphNames();
  const TempFolder folder(TempFolder::Place::Stay);
  WithFiles(Catalogue(movies), Count(static_cast<int>(movies.size()))).prepare(folder.path());
  PtySession program(
      {.program = CASSADEX_BINARY,
       .folder = folder.path(),
       .environment = {"LOCPATH=" + locales_.path().string(), std::string("LC_ALL=") + GetParam()},
       .quiet = std::chrono::milliseconds(300)});
  // The title, the main menu, then every movie listed on two pages.
  for (const char* keys : {"", " ", "l", "f", " "}) {
    program.Send(keys);
    ASSERT_TRUE(program.WaitQuiet());
  }
  ASSERT_NE(program.Transcript().find("Total movies = " + std::to_string(movies.size())),
            std::string::npos);
  EXPECT_EQ(NotOneColumn(program.Transcript(), GetParam()), "");
  program.Send(" xx");
  const std::optional<Ended> ended = program.ExitWithin(std::chrono::seconds(1));
  ASSERT_TRUE(ended) << "the program did not end";
  EXPECT_EQ(ended->code, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, WideGlyphLocale, ::testing::Values("ja_JP.EUC-JP", "zh_TW.BIG5"),
                         [](const auto& p) {
                           std::string name = p.param;
                           std::erase_if(name,
                                         [](char c) { return c == '_' || c == '.' || c == '-'; });
                           return name;
                         });

}  // namespace
