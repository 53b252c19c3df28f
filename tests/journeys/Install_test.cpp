// Installed like a Linux program: make install's files under a prefix and
// DESTDIR, make uninstall taking exactly those away, the Debian package
// unpacked and run from a folder without a help file and clean by lintian,
// and the manual pages rendered without a warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Version.h"
#include "journeys/TmuxSession.h"
#include "support/Shell.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The paths stand in the order std::string sorts them, "cassadex-csv.1.gz" before "cassadex.1.gz"
// because '-' comes before '.'. The package test compares this list with FilesBelow as it is, so a
// new file must go in at its sorted place.
std::vector<std::string> InstalledFiles(const std::string& prefix) {
  std::vector<std::string> files;
  for (const char* file :
       {"bin/cassadex", "bin/cassadex-csv", "share/bash-completion/completions/cassadex",
        "share/bash-completion/completions/cassadex-csv", "share/cassadex/vcr.hlp",
        "share/doc/cassadex/README.md", "share/doc/cassadex/changelog.gz",
        "share/doc/cassadex/copyright", "share/doc/cassadex/docs/catalogue-page.png",
        "share/doc/cassadex/docs/catalogue-phone.png", "share/man/man1/cassadex-csv.1.gz",
        "share/man/man1/cassadex.1.gz", "share/zsh/vendor-completions/_cassadex",
        "share/zsh/vendor-completions/_cassadex-csv"})
    files.push_back(prefix + "/" + file);
  return files;
}

// Ends in a space so that a command can follow directly; the shell then sets the variable for that
// one command.
std::string WithDestdir(const fs::path& root) { return "DESTDIR=" + Quoted(root.string()) + " "; }

TEST(Install, LaysItsFilesUnderDestdirAndPrefixAndUninstallTakesExactlyThoseAway) {
  TempFolder scratch(TempFolder::Place::Stay);
  const fs::path root = scratch.path() / "root";
  // What else lives there stays.
  const std::vector<std::string> others = {"opt/cx/bin/other", "opt/cx/share/man/man1/other.1"};
  // These two share bin and man1 with the program's own files, so an uninstall that took whole
  // folders away would be caught.
  for (const std::string& other : others) {
    fs::create_directories((root / other).parent_path());
    std::ofstream(root / other) << "not ours\n";
  }

  // DESTDIR goes in front of the absolute prefix, so the files land in root/opt/cx and the
  // machine's own /opt stays untouched.
  ASSERT_EQ(Shell(WithDestdir(root) + Quoted(CASSADEX_CMAKE) + " --install " +
                  Quoted(CASSADEX_BUILD_DIR) + " --prefix /opt/cx >/dev/null"),
            0);
  std::vector<std::string> expected = InstalledFiles("opt/cx");
  expected.insert(expected.end(), others.begin(), others.end());
  // The appended others belong between the program's files: "opt/cx/bin/other" comes after
  // bin/cassadex-csv but before share.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(root), expected);
  for (const char* program : {"bin/cassadex", "bin/cassadex-csv"})
    EXPECT_NE(fs::status(root / "opt/cx" / program).permissions() & fs::perms::others_exec,
              fs::perms::none)
        << program;

  // cmake needs the -D settings ahead of -P, or the script runs without them. DESTDIR and prefix
  // repeat those of the install.
  ASSERT_EQ(Shell(WithDestdir(root) + Quoted(CASSADEX_CMAKE) + " -DPREFIX=/opt/cx -DLISTS=" +
                  Quoted(CASSADEX_BUILD_DIR) + " -P " + Quoted(CASSADEX_UNINSTALL) + " >/dev/null"),
            0);
  // Needs no sort, as others is already in order. The list holds files, not folders, so the
  // emptied folders are looked for separately below.
  EXPECT_EQ(FilesBelow(root), others);
  EXPECT_FALSE(fs::exists(root / "opt/cx/share/cassadex"));
  EXPECT_FALSE(fs::exists(root / "opt/cx/share/doc/cassadex"));
}

// The package CPack packs of the build, in the folder out; "" when it
// cannot.
fs::path PackedDeb(const fs::path& out) {
  // The order matters: the package test does not create out itself, so cpack has to make it before
  // the shell can write arch there.
  if (Shell(Quoted(CASSADEX_CPACK) + " -G DEB --config " +
            Quoted(std::string(CASSADEX_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
            Quoted(out.string()) + " >/dev/null") != 0 ||
      Shell("dpkg --print-architecture >" + Quoted((out / "arch").string())) != 0)
    return {};
  std::string arch = ReadWhole(out / "arch");
  // Cuts the newline dpkg prints: in "amd64\n" the last other character is at 4, so erasing starts
  // at 5. With empty text npos + 1 wraps to 0, which is a valid place to erase from.
  arch.erase(arch.find_last_not_of('\n') + 1);
  // The name is put together, not looked up, so callers check that the file exists; that check
  // catches the empty path too.
  return out / ("cassadex_" + std::string(CassadexVersion) + "_" + arch + ".deb");
}

TEST(Package, UnpackedItRunsFromAFolderWithoutHelpAndFindsItsOwn) {
  TempFolder scratch(TempFolder::Place::Stay);
  const fs::path out = scratch.path() / "out", root = scratch.path() / "root";
  const fs::path deb = PackedDeb(out);
  ASSERT_TRUE(fs::exists(deb)) << deb;

  const fs::path control = scratch.path() / "control";
  ASSERT_EQ(Shell("dpkg-deb -f " + Quoted(deb.string()) + " Version Depends >" +
                  Quoted(control.string())),
            0);
  const std::string fields = ReadWhole(control);
  // The newline in the searched text makes the version match to its end, so one with a suffix
  // added would fail.
  EXPECT_NE(fields.find("Version: " + std::string(CassadexVersion) + "\n"), std::string::npos)
      << fields;
  // The terminal database; the program writes and reads the terminal itself.
  EXPECT_NE(fields.find("libtinfo6"), std::string::npos) << fields;

  // -x only unpacks: nothing is registered with dpkg and no package script runs, so the test needs
  // no root.
  ASSERT_EQ(Shell("dpkg-deb -x " + Quoted(deb.string()) + " " + Quoted(root.string())), 0);
  EXPECT_EQ(FilesBelow(root), InstalledFiles("usr"));

  TmuxSession session(
      {.environment = {"CASSADEX_HELP="}, .program = (root / "usr/bin/cassadex").string()});
  // A help file here could supply the text awaited below and hide that the packaged one was not
  // found.
  ASSERT_FALSE(fs::exists(session.Folder() / "vcr.hlp"));
  ASSERT_TRUE(ReachMenu(session));
  session.Keys({"F1"});
  ASSERT_TRUE(session.WaitForText("Help Screen"));
  EXPECT_TRUE(session.WaitForText("Cassadex keeps the list of the movies on your video tapes."));
  session.Keys({"Space"});
  ASSERT_TRUE(session.WaitForText("F1 for Help"));
  session.Keys({"X"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(Package, LintianFindsNoError) {
  TempFolder scratch(TempFolder::Place::Stay);
  const fs::path deb = PackedDeb(scratch.path());
  ASSERT_TRUE(fs::exists(deb)) << deb;
  const fs::path said = scratch.path() / "lintian";
  // Warnings alone do not fail this. 2>&1 comes after the file redirection so that both streams
  // end up in the text shown on failure.
  EXPECT_EQ(Shell("lintian --fail-on error " + Quoted(deb.string()) + " >" + Quoted(said.string()) +
                  " 2>&1"),
            0)
      << ReadWhole(said);
}

TEST(ManPages, RenderWithoutAWarningAndShowTheVersion) {
  for (const char* page : {"cassadex.1", "cassadex-csv.1"}) {
    const fs::path file = fs::path(CASSADEX_BUILD_DIR) / "man" / page;
    SCOPED_TRACE(page);
    TempFolder scratch(TempFolder::Place::Stay);
    // As man renders them, on a UTF-8 terminal and an ASCII one.
    for (const char* device : {"utf8", "ascii"}) {
      const fs::path said = scratch.path() / device;
      // -z drops the formatted page and -ww turns on all warnings, so whatever reaches the file is
      // a complaint. groff can warn and still end with 0, which is why the file must also be
      // empty.
      EXPECT_EQ(Shell(std::string("groff -t -ww -b -z -man -T") + device + " " +
                      Quoted(file.string()) + " >" + Quoted(said.string()) + " 2>&1"),
                0);
      EXPECT_EQ(ReadWhole(said), "") << device;
    }
    const std::string text = ReadWhole(file);
    // The quotes are part of the match, so a longer version that merely starts the same does not
    // pass.
    EXPECT_NE(text.find("\"cassadex " + std::string(CassadexVersion) + "\""), std::string::npos);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH EXIT STATUS"})
      EXPECT_NE(text.find(section), std::string::npos) << section;
  }
}

}  // namespace
