// Where the help file is looked for: the setting, the working folder, then
// the one installed beside the program, with a made-up program path.

#include "ui/HelpFileSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Folder puts a directory under the help file's name, to show that the search asks whether
// something is there and not whether it is a regular file.
enum class Here { None, File, Folder };

// A null setting means that none was made, while "" is one made but empty; the two are separate
// cases, and the search must pass over both.
struct Case {
  const char* name;
  const char* setting;
  Here here;                         // what ./vcr.hlp is
  bool installed;                    // prefix/share/cassadex/vcr.hlp is there
  const char* program;               // the program's file name in prefix/bin; "" for unknown
  std::optional<std::string> found;  // "installed" for the installed one
};

// Most rows have more than one candidate present, so the expected path shows which wins. The
// "(deleted)" row copies what Linux appends to /proc/self/exe once the running file has been
// unlinked or replaced.
const Case Cases[] = {
    {"the setting before all", "named.hlp", Here::File, true, "cassadex", "named.hlp"},
    {"the setting, though it names no file", "/no/such.hlp", Here::None, true, "cassadex",
     "/no/such.hlp"},
    {"an empty setting is no setting", "", Here::File, true, "cassadex", "vcr.hlp"},
    {"the working folder before the installed one", nullptr, Here::File, true, "cassadex",
     "vcr.hlp"},
    {"something there that is no file is still taken", nullptr, Here::Folder, true, "cassadex",
     "vcr.hlp"},
    {"the installed one", nullptr, Here::None, true, "cassadex", "installed"},
    {"the installed one for a program replaced while it runs", nullptr, Here::None, true,
     "cassadex (deleted)", "installed"},
    {"none without an installed one", nullptr, Here::None, false, "cassadex", std::nullopt},
    {"none when the program's file is unknown", nullptr, Here::None, true, "", std::nullopt},
};

TEST(FindHelpFile, TakesTheSettingThenTheWorkingFolderThenTheInstalledOne) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path prefix = folder.path() / "prefix";
    fs::create_directories(prefix / "bin");
    const fs::path installed = prefix / "share" / "cassadex" / "vcr.hlp";
    // Without an installed file even prefix/share is not made, so the search must cope with
    // missing folders as well.
    if (c.installed) {
      fs::create_directories(installed.parent_path());
      folder.Write("prefix/share/cassadex/vcr.hlp", "pages");
    }
    if (c.here == Here::File) folder.Write("vcr.hlp", "pages");
    if (c.here == Here::Folder) fs::create_directory("vcr.hlp");
    const fs::path program = *c.program ? prefix / "bin" / c.program : fs::path();

    const auto found = FindHelpFile(c.setting, program);
    // The streamed *found is evaluated only if the expectation fails, that is when found holds a
    // path.
    if (!c.found)
      EXPECT_FALSE(found) << *found;
    else if (*c.found == "installed")
      EXPECT_EQ(found, installed);
    else
      EXPECT_EQ(found, fs::path(*c.found));
  }
}

// fs::equivalent compares the files themselves and not their spelling, so another path to the same
// executable would pass.
TEST(FindHelpFile, RunningProgramIsThisTestsOwnFile) {
  const fs::path program = RunningProgram();
  EXPECT_TRUE(program.is_absolute()) << program;
  EXPECT_TRUE(fs::equivalent(program, "/proc/self/exe")) << program;
}

}  // namespace
