// The package installer, told to install nothing: what dpkg has installed
// it leaves alone, what is missing from the purposes named it names in one
// apt command, and a list it cannot read it names by file and line. The
// committed lists are each read as it reads them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string err;
};

// Runs the installer that lies beside `packages`, with CASSADEX_NO_INSTALL.
Outcome WithoutInstalling(const fs::path& installer, const std::string& purposes) {
  const TempFolder scratch(TempFolder::Place::Stay);
  const fs::path err = scratch.path() / "err";
  const int status = Shell("CASSADEX_NO_INSTALL=1 sh " + Quoted(installer.string()) + " " +
                           purposes + " >/dev/null 2>" + Quoted(err.string()));
  return {status, ReadWhole(err)};
}

std::string AptInstall() {
  return std::string(geteuid() == 0 ? "" : "sudo ") + "apt-get install -y --no-install-recommends ";
}
std::string AptCommand(const std::string& packages) { return AptInstall() + packages + "\n"; }

struct ListCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> lists;  // purpose, text
  const char* purposes;
  int status;
  std::string err;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// dpkg and coreutils are on every Debian system; the absent ones nowhere.
const ListCase ListCases[] = {
    {"AllInstalledSaysNothing", {{"a", "# heading\n\ndpkg        # why\ncoreutils\n"}}, "a", 0, ""},
    {"TheMissingOnesOfEveryPurposeNamedOnceInOneCommand",
     {{"a", "dpkg\ncassadex-absent-one  # why\n"},
      {"b", "cassadex-absent-one\ncassadex-absent-two # why\n"}},
     "a b",
     1,
     AptCommand("cassadex-absent-one cassadex-absent-two")},
    {"OnlyThePurposesNamed",
     {{"a", "cassadex-absent-one\n"}, {"b", "cassadex-absent-two\n"}},
     "b",
     1,
     AptCommand("cassadex-absent-two")},
    {"TwoNamesOnALine",
     {{"a", "dpkg\ndpkg coreutils  # why\n"}},
     "a",
     2,
     "tools/packages/a.list:2: one Debian package a line, then # and why\n"},
    {"NotAPackageName",
     {{"a", "Dpkg\n"}},
     "a",
     2,
     "tools/packages/a.list:1: one Debian package a line, then # and why\n"},
    {"NoSuchPurpose",
     {{"a", "dpkg\n"}},
     "a c",
     2,
     "install-packages: no list tools/packages/c.list\n"},
};

class InstallPackages : public ::testing::TestWithParam<ListCase> {};

TEST_P(InstallPackages, NamesWhatIsMissingInOneAptCommand) {
  const ListCase& c = GetParam();
  TempFolder folder;
  fs::create_directories(folder.path() / "tools/packages");
  fs::copy_file(CASSADEX_INSTALL_PACKAGES, folder.path() / "tools/install-packages");
  for (const auto& [purpose, text] : c.lists)
    std::ofstream(folder.path() / "tools/packages" / (std::string(purpose) + ".list")) << text;
  const Outcome outcome = WithoutInstalling("tools/install-packages", c.purposes);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallPackages, ::testing::ValuesIn(ListCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(InstallPackagesLists, EveryCommittedListIsOneDebianPackageALine) {
  std::string purposes;
  for (const auto& entry :
       fs::directory_iterator(fs::path(CASSADEX_INSTALL_PACKAGES).parent_path() / "packages"))
    if (entry.path().extension() == ".list") purposes += " " + entry.path().stem().string();
  ASSERT_NE(purposes, "");
  const Outcome outcome = WithoutInstalling(CASSADEX_INSTALL_PACKAGES, purposes);
  // Installed, or missing and named in the one command.
  EXPECT_NE(outcome.status, 2) << outcome.err;
  if (outcome.status != 0) {
    EXPECT_EQ(outcome.err.rfind(AptInstall(), 0), 0U) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

}  // namespace
