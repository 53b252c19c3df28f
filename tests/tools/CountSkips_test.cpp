// The count of skipped tests that ends `make test`, read from ctest's log:
// each reason with how many skipped for it, and a failure when one was a
// missing tool.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// One test's part of LastTest.log, as ctest writes it around GoogleTest's
// output; a skip with its reason, or a pass.
std::string Logged(int n, const std::string& test, const std::string& reason) {
  std::string out = std::to_string(n) + "/9 Testing: " + test + "\n" + std::to_string(n) +
                    "/9 Test: " + test + "\nOutput:\n[ RUN      ] " + test + "\n";
  if (!reason.empty())
    out += "/src/tests/a_test.cpp:12: Skipped\n" + reason + "\n\n[  SKIPPED ] " + test +
           " (0 ms)\n[  SKIPPED ] 1 test, listed below:\n[  SKIPPED ] " + test + "\n";
  else
    out += "[       OK ] " + test + " (0 ms)\n";
  return out + "<end of output>\n";
}

struct SkipCase {
  const char* name;
  std::string log;
  int status;
  std::string line;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

const SkipCase SkipCases[] = {
    {"NoneSkipped", Logged(1, "A.One", "") + Logged(2, "A.Two", ""), 0, "No test skipped.\n"},
    {"EachReasonCounted",
     Logged(1, "A.One", "needs root") + Logged(2, "A.Two", "") + Logged(3, "A.Three", "needs root"),
     0, "2 tests skipped: 2 for \"needs root\"\n"},
    {"AMissingToolFailsTheRun",
     Logged(1, "A.One", "missing tool: strace, which make test installs") + Logged(2, "A.Two", ""),
     1,
     "1 test skipped: 1 for \"missing tool: strace, which make test installs\" -- failed: a test "
     "that skips for a missing tool never ran\n"},
};

class CountSkips : public ::testing::TestWithParam<SkipCase> {};

TEST_P(CountSkips, SaysInOneLineWhatSkippedAndWhy) {
  const SkipCase& c = GetParam();
  TempFolder folder;
  fs::create_directories(folder.path() / "Testing/Temporary");
  std::ofstream(folder.path() / "Testing/Temporary/LastTest.log") << c.log;
  EXPECT_EQ(Shell("sh " + Quoted(CASSADEX_COUNT_SKIPS) + " . >said"), c.status);
  EXPECT_EQ(folder.Read("said"), c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountSkips, ::testing::ValuesIn(SkipCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
