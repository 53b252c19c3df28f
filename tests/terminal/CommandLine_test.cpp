// The command line of both built programs, started without a terminal in
// an empty folder: what each word prints, where, with what status, and
// that no file appears.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Version.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

// What one run leaves to check; status is -1 when the shell did not exit normally.
struct Ran {
  int status;
  std::string out, err;
  bool folderEmpty;
};

Ran RunInEmptyFolder(const std::string& program, const std::vector<std::string>& args) {
  // Two folders, because the captured output needs a place too: in the work folder it would make
  // folderEmpty false on each run.
  TempFolder scratch(TempFolder::Place::Stay), work(TempFolder::Place::Stay);
  // The shell changes folder before it starts the program, so a relative program path would be
  // looked up from the empty folder.
  std::string command = "cd " + Quoted(work.path().string()) + " && " + Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  const auto out = scratch.path() / "out", err = scratch.path() / "err";
  // The redirections take effect after the cd, so they name full paths. With input from /dev/null
  // the program has no terminal on any of its three streams.
  command += " </dev/null >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int status = Shell(command);
  // The work folder is looked at here, before both folders are removed on return.
  return {status, ReadWhole(out), ReadWhole(err), std::filesystem::is_empty(work.path())};
}

TEST(CommandLine, HelpSaysWhatTheProgramIsWhereItWorksItsSettingsAndItsManual) {
  const Ran help = RunInEmptyFolder(CASSADEX_BINARY, {"--help"});
  // The short option must print the very same text, so the checks below hold for both.
  EXPECT_EQ(RunInEmptyFolder(CASSADEX_BINARY, {"-h"}).out, help.out);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.folderEmpty);
  for (const char* piece : {"Usage: cassadex\n", "catalogue", "vcr.dat", "folder", "CASSADEX_HELP",
                            "CASSADEX_PRINTER", "CASSADEX_MOUSE", "man cassadex"})
    EXPECT_NE(help.out.find(piece), std::string::npos) << piece;
}

TEST(CommandLine, BothProgramsTellTheProjectVersion) {
  for (const std::string& program : {std::string(CASSADEX_BINARY), std::string(CASSADEX_CSV)}) {
    const Ran version = RunInEmptyFolder(program, {"--version"});
    const std::string name = std::filesystem::path(program).filename().string();
    EXPECT_EQ(version.status, 0) << name;
    // The whole output is compared, so an extra line or a missing newline fails as well.
    EXPECT_EQ(version.out, name + " " + std::string(CassadexVersion) + "\n");
    EXPECT_EQ(version.err, "") << name;
    EXPECT_TRUE(version.folderEmpty) << name;
  }
}

TEST(CommandLine, AnyOtherWordIsWrongUsageBeforeAnyFileIsMade) {
  // Near misses of a real option, an empty word, and valid options with a second word after them,
  // which must not be half obeyed.
  const std::vector<std::vector<std::string>> wrong = {
      {"-x"}, {"vcr.dat"}, {"-help"}, {""}, {"--help", "--version"}, {"--version", "extra"}};
  for (const auto& args : wrong) {
    const Ran ran = RunInEmptyFolder(CASSADEX_BINARY, args);
    // With two words the first is a valid option, so the second is the one reported: for --help
    // --version the message names '--version'.
    const std::string& stray = args.size() > 1 ? args[1] : args[0];
    EXPECT_EQ(ran.status, 64) << stray;
    EXPECT_EQ(ran.out, "") << stray;
    EXPECT_EQ(ran.err, "cassadex: unexpected argument '" + stray + "'\nTry 'cassadex --help'.\n");
    EXPECT_TRUE(ran.folderEmpty) << stray;
  }
}

// The built tool's output through the shell's own redirections: -o naming
// the standard output writes where it leads (a file, >> appending) and
// leaves /dev/stdout as it is; a sheet to a terminal is refused.
TEST(CommandLine, OutputToTheStandardOutputByNameAndToATerminal) {
  TempFolder work(TempFolder::Place::Stay);
  const std::string tool = Quoted(CASSADEX_CSV), in = Quoted(work.path().string());
  // Makes the catalogue "cat" that the later commands open, hence the ASSERT.
  ASSERT_EQ(Shell("cd " + in + " && printf 'Name;Tape\\nAlien;2\\n' >a.csv && " + tool +
                  " import a.csv cat >/dev/null"),
            0);
  // The second command appends to the same file: if it truncated what /dev/stdout leads to, the
  // CSV checked below would be gone. The two commands also cover -C with its value apart and
  // joined.
  EXPECT_EQ(Shell("cd " + in + " && " + tool + " -C cat export -o /dev/stdout >out.csv && " + tool +
                  " -Ccat html -o /dev/stdout >>out.csv"),
            0);
  const std::string out = ReadWhole(work.path() / "out.csv");
  // rfind with position 0 matches only at the start, so this means "begins with". The imported
  // sheet had just Name and Tape; Type comes out empty between its commas.
  EXPECT_EQ(out.rfind("Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\nAlien,,2,", 0),
            0U);
  EXPECT_NE(out.find("<!DOCTYPE html>"), std::string::npos);
  // Writing a new file and renaming it over the name would have replaced the link.
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
  // script gives the tool a terminal as its standard output.
  const std::string typed = (work.path() / "typed").string();
  // With -e script returns the status of its command, which ends in echo and so gives 0. The
  // tool's own status is therefore printed and read from the typescript.
  EXPECT_EQ(Shell("cd " + in + " && script -qec " +
                  Quoted(tool + " -C cat export --format xlsx; echo status $?") + " " +
                  Quoted(typed) + " >/dev/null"),
            0);
  const std::string seen = ReadWhole(typed);
  EXPECT_NE(seen.find("write it to a file with -o FILE"), std::string::npos) << seen;
  EXPECT_NE(seen.find("status 64"), std::string::npos) << seen;
  // An xlsx file is a zip archive and starts with these letters, so none of the sheet reached the
  // terminal.
  EXPECT_EQ(seen.find("PK"), std::string::npos);
}

}  // namespace
