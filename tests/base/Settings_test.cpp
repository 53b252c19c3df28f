// The settings as the entry points read them from an environment: what each
// variable gives, and the default kept when a value does not read.

#include "base/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using Environment = std::map<std::string, std::string>;

// A name missing from the map gives a null pointer, as for an unset variable, while one set to ""
// gives a pointer to an empty string, so the tests can tell the two apart. The pointers lead into
// the map, which outlives the ReadSettings call but not the statement that built it.
Settings From(const Environment& environment) {
  return ReadSettings([&](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(ReadSettings, AnEmptyEnvironmentGivesTheDefaults) {
  const Settings s = From({});
  EXPECT_EQ(s.printer, "");
  EXPECT_EQ(s.keptCopies, DefaultKeptCopies);
  // With HOME unset too, the home part is empty and only the fixed tail of the path is left.
  EXPECT_EQ(s.stateHome, "/.local/state");
  EXPECT_EQ(s.helpFile, "");
  EXPECT_EQ(s.terminalType, "");
  EXPECT_EQ(s.mouse, MouseReports::All);
  EXPECT_FALSE(s.screenReader);
  EXPECT_FALSE(s.noColour);
  // No value at all, which is not the same as a delay of 0: the count test below expects "0" to
  // give 0.
  EXPECT_FALSE(s.escDelayMs);
  EXPECT_EQ(s.scratchFolder, "/tmp");
}

TEST(ReadSettings, EachVariableGivesItsSetting) {
  const Settings s = From({{"CASSADEX_PRINTER", "|lpr"},
                           {"CASSADEX_BACKUPS", "3"},
                           {"XDG_STATE_HOME", "/state"},
                           {"HOME", "/home/me"},
                           {"CASSADEX_HELP", "pages.hlp"},
                           {"TERM", "vt220"},
                           {"CASSADEX_MOUSE", "on"},
                           {"CASSADEX_SCREEN_READER", "1"},
                           {"NO_COLOR", "yes"},
                           {"ESCDELAY", "25"},
                           {"TMPDIR", "/var/tmp"}});
  EXPECT_EQ(s.printer, "|lpr");
  EXPECT_EQ(s.keptCopies, 3);
  EXPECT_EQ(s.stateHome, "/state");
  EXPECT_EQ(s.helpFile, "pages.hlp");
  EXPECT_EQ(s.terminalType, "vt220");
  EXPECT_EQ(s.mouse, MouseReports::All);
  EXPECT_TRUE(s.screenReader);
  EXPECT_TRUE(s.noColour);
  EXPECT_EQ(s.escDelayMs, 25);
  EXPECT_EQ(s.scratchFolder, "/var/tmp");
}

TEST(ReadSettings, ACountThatIsNoWholeNumberFromZeroUpKeepsTheDefault) {
  // One text goes to both variables. A text that does not read gives the default number of copies
  // but an empty escDelayMs. "3x" must not be read as 3, and "+3" is refused although it names a
  // whole number.
  const struct {
    const char* value;
    int keptCopies;
    std::optional<int> escDelayMs;
  } cases[] = {{"0", 0, 0},
               {"100", 100, 100},
               {"", DefaultKeptCopies, {}},
               {"five", DefaultKeptCopies, {}},
               {"-2", DefaultKeptCopies, {}},
               {"3x", DefaultKeptCopies, {}},
               {"+3", DefaultKeptCopies, {}}};
  for (const auto& c : cases) {
    const Settings s = From({{"CASSADEX_BACKUPS", c.value}, {"ESCDELAY", c.value}});
    EXPECT_EQ(s.keptCopies, c.keptCopies) << c.value;
    EXPECT_EQ(s.escDelayMs, c.escDelayMs) << c.value;
  }
}

TEST(ReadSettings, AnySpellingOfOffSwitchesTheMouseOffAndOfClicksKeepsThePresses) {
  for (const char* off : {"off", "OFF", "0", "No", "false"})
    EXPECT_EQ(From({{"CASSADEX_MOUSE", off}}).mouse, MouseReports::None) << off;
  for (const char* clicks : {"clicks", "Clicks", "CLICKS"})
    EXPECT_EQ(From({{"CASSADEX_MOUSE", clicks}}).mouse, MouseReports::Clicks) << clicks;
  // "offline" and "click" show that the whole word is compared: neither a longer word that starts
  // with "off" nor a shortened "clicks" counts.
  for (const char* on : {"", "on", "1", "yes", "offline", "click"})
    EXPECT_EQ(From({{"CASSADEX_MOUSE", on}}).mouse, MouseReports::All) << on;
}

// A relative path and an empty one are refused alike, and HOME then supplies the folder. An empty
// TMPDIR likewise counts as none.
TEST(ReadSettings, AStateFolderThatIsNotAbsoluteFallsBackToTheHomeFolders) {
  EXPECT_EQ(From({{"XDG_STATE_HOME", "state"}, {"HOME", "/home/me"}}).stateHome,
            "/home/me/.local/state");
  EXPECT_EQ(From({{"XDG_STATE_HOME", ""}, {"HOME", "/home/me"}}).stateHome,
            "/home/me/.local/state");
  EXPECT_EQ(From({{"TMPDIR", ""}}).scratchFolder, "/tmp");
}

}  // namespace
