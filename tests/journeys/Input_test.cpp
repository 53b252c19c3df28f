// What the user types, clicks and pastes in a real terminal, checked in
// the catalogue kept afterwards: letters beyond ASCII in each locale, the
// keypad under each terminal type, mouse reports in every form, clicks in
// one write, pastes; and the terminal modes asked for and put back.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "journeys/CatalogueBytes.h"
#include "journeys/MenuSteps.h"
#include "journeys/TmuxSession.h"

namespace {

// At the main menu: a movie's first fields typed as bytes, each ended by
// Enter, the rest left empty; back at the main menu.
void EnterMovie(TmuxSession& session, const std::vector<std::string>& fields) {
  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  for (std::size_t field = 0; field < 9; ++field) {
    if (field < fields.size()) session.Bytes(fields[field]);
    session.Bytes("\r");
  }
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({"Space"});
  LeaveEntering(session);
}

std::string StoredRecord(TmuxSession& session) {
  return ReadFile(session.Folder() / "vcr.dat").substr(0, RecordBytes);
}

struct LocaleCase {
  const char* name;
  const char* locale;
  Fields stored;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

class TypedLetters : public ::testing::TestWithParam<LocaleCase> {};

// é à á ä ñ ß as UTF-8, as the terminal sends them: in a UTF-8 locale
// their code page bytes (130 133 160 132 164 225), never editing keys; €
// and 中, which the code page lacks, refused; in the C locale every byte
// beyond ASCII refused.
TEST_P(TypedLetters, AreStoredAsTypedOrRefused) {
  TmuxSession session({.environment = {std::string("LC_ALL=") + GetParam().locale}});
  ASSERT_TRUE(ReachMenu(session));
  EnterMovie(session, {"Am\xc3\xa9lie", "Voil\xc3\xa0", "\xc3\xa1\xc3\xa4\xc3\xb1\xc3\x9f",
                       "\xe2\x82\xac\xe4\xb8\xadx"});
  ExitSaving(session);
  EXPECT_EQ(FieldsOf(StoredRecord(session)), GetParam().stored);
  EXPECT_EQ(StoredRecord(session), Record(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TypedLetters,
    ::testing::Values(LocaleCase{"Utf8",
                                 "C.UTF-8",
                                 {"Am\x82lie", "Voil\x85", "\xa0\x84\xa4\xe1", "x", "", "", "", "",
                                  ""}},
                      LocaleCase{"C", "C", {"Amlie", "Voil", "", "x", "", "", "", "", ""}}),
    [](const auto& param) { return std::string(param.param.name); });

class Keypad : public ::testing::TestWithParam<const char*> {};

// The keypad in application mode, as tmux sends it for the program: each
// key gives what it shows, and its Enter ends fields and the page.
TEST_P(Keypad, GivesWhatItsKeysShow) {
  TmuxSession session({.environment = {std::string("TERM=") + GetParam()}});
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Keys({"-l", "Heat"});
  session.Keys({"KPEnter"});
  ASSERT_TRUE(session.WaitForText("What is the Type ?"));
  session.Keys({"KP1", "KP2", "KP.", "KP9", "KPEnter"});
  ASSERT_TRUE(session.WaitForText("What is the Tape ?"));
  session.Keys({"KP+", "KP-", "KP*", "KP/", "KPEnter"});
  ASSERT_TRUE(session.WaitForText("What is the Comment ?"));
  session.Keys({"KP0", "KP3", "KP4", "KP5", "KP6", "KP7", "KP8"});
  for (int field = 4; field <= 9; ++field) session.Keys({"KPEnter"});
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({"KPEnter"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Keys({"KPEnter"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  ExitSaving(session);
  EXPECT_EQ(StoredRecord(session), Record({"Heat", "12.9", "+-*/", "0345678"}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, Keypad,
                         ::testing::Values("tmux-256color", "screen", "xterm-256color"),
                         [](const auto& param) {
                           std::string name = param.param;
                           std::erase(name, '-');
                           return name;
                         });

struct Report {
  const char* name;
  std::string bytes;
};

void PrintTo(const Report& r, std::ostream* out) { *out << r.name; }

class MouseReport : public ::testing::TestWithParam<Report> {};

// A pointer move over column 56 with a button held: in X10's form its
// bytes are "C", "X" and "*", which once exited and answered the save
// question. Nothing happens; the movie is there to save.
TEST_P(MouseReport, AtTheMainMenuWithAnUnsavedMovieDoesNothing) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  EnterMovie(session, {"Heat"});
  session.Bytes(GetParam().bytes);
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  ExitSaving(session);
  EXPECT_EQ(StoredRecord(session), Record({"Heat"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, MouseReport,
                         ::testing::Values(Report{"X10", "\033[MCX*\033[MCY*"},
                                           Report{"Urxvt", "\033[67;56;10M\033[67;57;10M"},
                                           Report{"Sgr", "\033[<35;56;10M\033[<35;57;10M"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A press and its release in one write are a click: the left button ends
// the field and stores it. A double click is one click.
TEST(Click, InOneWriteActsAndADoubleClickActsOnce) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Keys({"-l", "Heat"});
  session.Bytes("\033[<0;40;14M\033[<0;40;14m");
  ASSERT_TRUE(session.WaitForText("What is the Type ?"));
  // Past the 200 ms in which further presses count into the first click.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.Bytes("\033[<0;40;14M\033[<0;40;14m\033[<0;40;14M\033[<0;40;14m");
  ASSERT_TRUE(session.WaitForText("What is the Tape ?"));
  session.Bytes("T1\r");  // had the double click counted twice, this would be the comment
  for (int field = 4; field <= 9; ++field) session.Bytes("\r");
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({"Space"});
  LeaveEntering(session);
  ExitSaving(session);
  EXPECT_EQ(StoredRecord(session), Record({"Heat", "", "T1"}));
}

// At the main menu: a new movie whose name is pasted, Enter right after
// the paste and in every field; back at the main menu.
void EnterPastedName(TmuxSession& session, const std::string& pasted) {
  session.Keys({"e"});
  ASSERT_TRUE(session.WaitForText("What is the Name ?"));
  session.Paste(pasted);
  for (int field = 1; field <= 9; ++field) session.Bytes("\r");
  ASSERT_TRUE(session.WaitForText("Press Any Key to Continue"));
  session.Keys({"Space"});
  LeaveEntering(session);
}

// A paste goes into the field as typed characters only: its Esc ends
// nothing, Esc C is no Alt+C, a key sequence or a mouse report in it is
// dropped whole. At the main menu a paste is no choice: "xy" neither
// exits nor answers the save question.
TEST(Paste, IntoAFieldAsCharactersAndAtTheMainMenuNothing) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  EnterPastedName(session, "Bob\033Cy\033[A\033[<0;3;4Mz");
  session.Paste("xy");
  session.Keys({"l"});
  ASSERT_TRUE(session.WaitForText("Look up by :"));
  session.Keys({"x"});
  ASSERT_TRUE(session.WaitForText("Version 1.0b"));
  ExitSaving(session);
  EXPECT_EQ(StoredRecord(session), Record({"BobCyz"}));
}

// Ten megabytes pasted into the name field, then Enter: the field keeps its
// 40 characters and the Enter acts as soon as the paste has come.
TEST(Paste, OfTenMegabytesFillsTheFieldAndTheKeyAfterItActs) {
  TmuxSession session;
  ASSERT_TRUE(ReachMenu(session));
  EnterPastedName(session, std::string(10 << 20, 'x'));
  ExitSaving(session);
  EXPECT_EQ(StoredRecord(session), Record({std::string(40, 'x')}));
}

struct ModesCase {
  const char* name;
  const char* term;
  bool xtermLike;
};

void PrintTo(const ModesCase& c, std::ostream* out) { *out << c.name; }

class Modes : public ::testing::TestWithParam<ModesCase> {};

// Bracketed paste is asked for and put back; xterm's Alt-sends-Esc
// setting is saved and restored on xterm types only, since other types
// read those bytes otherwise.
TEST_P(Modes, AreAskedForAndPutBackPerTerminalType) {
  TmuxSession session(
      {.environment = {std::string("TERM=") + GetParam().term}, .captureOutput = true});
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string out = session.Output();
  const auto at = [&](std::string_view bytes) { return out.find(bytes); };
  ASSERT_NE(at("\033[?2004h"), std::string::npos);
  EXPECT_GT(at("\033[?2004l"), at("\033[?2004h"));
  if (GetParam().xtermLike) {
    ASSERT_NE(at("\033[?1036s\033[?1036h"), std::string::npos);
    EXPECT_GT(at("\033[?1036r"), at("\033[?1036h"));
    EXPECT_EQ(at("\033[?1036l"), std::string::npos);
  } else {
    EXPECT_EQ(at("1036"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, Modes,
                         ::testing::Values(ModesCase{"Xterm", "xterm-256color", true},
                                           ModesCase{"XtermPlain", "xterm", true},
                                           ModesCase{"Tmux", "tmux-256color", false},
                                           ModesCase{"Screen", "screen", false},
                                           ModesCase{"Linux", "linux", false},
                                           ModesCase{"Vt220", "vt220", false}),
                         [](const auto& param) { return std::string(param.param.name); });

class MouseOff : public ::testing::TestWithParam<const char*> {};

TEST_P(MouseOff, InAnySpellingAsksForNoReports) {
  TmuxSession session({.environment = {std::string("CASSADEX_MOUSE=") + GetParam()}});
  ASSERT_TRUE(ReachMenu(session));
  EXPECT_EQ(session.Query("#{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag}"),
            "0 0 0");
}

INSTANTIATE_TEST_SUITE_P(Settings, MouseOff, ::testing::Values("OFF", "0", "no", "False"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
