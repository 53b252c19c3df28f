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

struct Ran {
  int status;
  std::string out, err;
  bool folderEmpty;
};

Ran RunInEmptyFolder(const std::string& program, const std::vector<std::string>& args) {
  TempFolder scratch(TempFolder::Place::Stay), work(TempFolder::Place::Stay);
  std::string command = "cd " + Quoted(work.path().string()) + " && " + Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  const auto out = scratch.path() / "out", err = scratch.path() / "err";
  command += " </dev/null >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int status = Shell(command);
  return {status, ReadWhole(out), ReadWhole(err), std::filesystem::is_empty(work.path())};
}

std::string Usage() { return RunInEmptyFolder(CASSADEX_BINARY, {"--help"}).out; }

TEST(CommandLine, HelpSaysWhatTheProgramIsWhereItWorksItsSettingsAndItsManual) {
  const Ran help = RunInEmptyFolder(CASSADEX_BINARY, {"--help"});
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
    EXPECT_EQ(version.out, name + " " + std::string(CassadexVersion) + "\n");
    EXPECT_EQ(version.err, "") << name;
    EXPECT_TRUE(version.folderEmpty) << name;
  }
}

TEST(CommandLine, AnyOtherWordIsWrongUsageBeforeAnyFileIsMade) {
  const std::string usage = Usage();
  const std::vector<std::vector<std::string>> wrong = {
      {"-x"}, {"vcr.dat"}, {"-h"}, {""}, {"--help", "--version"}, {"--version", "extra"}};
  for (const auto& args : wrong) {
    const Ran ran = RunInEmptyFolder(CASSADEX_BINARY, args);
    const std::string& stray = args.size() > 1 ? args[1] : args[0];
    EXPECT_EQ(ran.status, 64) << stray;
    EXPECT_EQ(ran.out, "") << stray;
    EXPECT_EQ(ran.err, "cassadex: unexpected argument '" + stray + "'\n" + usage);
    EXPECT_TRUE(ran.folderEmpty) << stray;
  }
}

}  // namespace
