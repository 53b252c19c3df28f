// Shell completion as a user meets it: bash (with bash-completion, which
// finds the file by the command's name) and zsh (compinit, from fpath) in a
// real terminal, a line typed, Tab pressed and the line read back.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "journeys/TmuxSession.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The mode includes execute because the session runs one of these files, shell, as its program.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  fs::permissions(file, fs::perms::owner_all);
}

// The build folder goes in front, so the commands just built win over installed ones of the same
// name.
const std::string Path = "export PATH=" + Quoted(CASSADEX_BUILD_DIR) + ":$PATH\n";

// A catalogue in cat/ with one kept copy, and the shell to start.
void Prepare(const fs::path& folder, const std::string& shell) {
  Write(folder / "a.csv", "Name;Tape\nAlien;2\n");
  const std::string tool = Quoted(CASSADEX_CSV);
  // The first import creates cat; the second, with --replace, leaves the kept copy that the @1
  // cases complete. A failure here returns from Prepare only, not from the test.
  ASSERT_EQ(
      Shell("cd " + Quoted(folder.string()) + " && " + tool + " import a.csv cat >/dev/null && " +
            tool + " import --replace a.csv cat >/dev/null"),
      0);
  fs::create_directories(folder / "user");
  // bash-completion looks for a folder named completions under its user directory, hence the
  // link's name.
  fs::create_symlink(fs::path(CASSADEX_COMPLETION_DIR) / "bash", folder / "user/completions");
  Write(folder / "bashrc",
        Path + "export BASH_COMPLETION_USER_DIR=" + Quoted((folder / "user").string()) +
            "\n. /usr/share/bash-completion/bash_completion\nPS1='$ '\n");
  // compinit scans fpath, so the folder must be added before it runs. With -u it doesn't stop to
  // ask about insecure folders, and -d keeps its dump in the temporary folder.
  Write(folder / ".zshrc", Path + "fpath=(" + Quoted(CASSADEX_COMPLETION_DIR) +
                               "/zsh $fpath)\nautoload -U compinit && compinit -u -d " +
                               Quoted((folder / "zcompdump").string()) + "\nPS1='$ '\n");
  Write(folder / "shell", shell == "bash" ? "exec bash --noprofile --rcfile ./bashrc -i\n"
                                          : "ZDOTDIR=. exec zsh -i\n");
}

class Completion : public ::testing::TestWithParam<const char*> {};

TEST_P(Completion, CompletesCommandsOptionsValuesKeptCopiesAndFolders) {
  const std::string shell = GetParam();
  SessionOptions options;
  options.program = "./shell";
  options.prepare = [&](const fs::path& folder) { Prepare(folder, shell); };
  TmuxSession session(options);
  ASSERT_TRUE(session.WaitForText("\n$\n"));
  // The trailing blank is part of what is expected: a finished word gets one, while a folder ends
  // in its slash so that a path can go on.
  const struct {
    const char* typed;
    const char* completed;
  } cases[] = {
      {"cassadex-csv exp", "cassadex-csv export "},
      {"cassadex-csv help ht", "cassadex-csv help html "},
      {"cassadex-csv export --form", "cassadex-csv export --format "},
      {"cassadex-csv export --format x", "cassadex-csv export --format xlsx "},
      {"cassadex-csv import --enc", "cassadex-csv import --encoding "},
      {"cassadex-csv html --d", "cassadex-csv html --directory "},
      {"cassadex-csv -C ca", "cassadex-csv -C cat/"},
      {"cassadex-csv -C cat restore ", "cassadex-csv -C cat restore @1 "},
      {"cassadex-csv --directory=cat diff @", "cassadex-csv --directory=cat diff @1 "},
      {"cassadex-csv check c", "cassadex-csv check cat/"},
      {"cassadex --v", "cassadex --version "},
  };
  for (const auto& c : cases) {
    // The last case's line was never run: C-u erases it, and C-l brings the prompt back to the top
    // row, where the checks look.
    session.Keys({"C-u", "C-l"});
    ASSERT_TRUE(
        session.WaitUntil([&] { return session.Screen().rfind("$\n", 0) == 0; }, "a clear prompt"));
    session.Keys({"-l", c.typed});
    session.Keys({"Tab"});
    // The screen drops a line's trailing blanks; the cursor tells them.
    std::string line = std::string("$ ") + c.completed;
    // Measured before the blanks are trimmed: "$ cassadex --version " has 21 characters, so the
    // cursor, counted from column 0, must stand at 21.
    const std::string cursor = std::to_string(line.size());
    while (line.back() == ' ') line.pop_back();
    EXPECT_TRUE(session.WaitUntil(
        [&] {
          // The line break after the text rules out anything longer on that row.
          return session.Screen().rfind(line + "\n", 0) == 0 &&
                 session.Query("#{cursor_x}") == cursor;
        },
        c.completed));
  }
}

INSTANTIATE_TEST_SUITE_P(Shells, Completion, ::testing::Values("bash", "zsh"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
