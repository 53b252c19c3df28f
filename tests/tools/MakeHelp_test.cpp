// The help file builder refuses pages that would not fit their record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

namespace {

// The command names its files without a folder, so the working directory must be the folder that
// folder.Write writes to.
int Build(const TempFolder& folder, const std::string& source) {
  folder.Write("pages.txt", source);
  const std::string command = std::string(CASSADEX_MAKE_HELP) + " pages.txt out.hlp 2>/dev/null";
  return std::system(command.c_str());
}

// Gives the six pages the builder wants: page 0 with the caller's text, pages 1 to 5 with one line
// each.
std::string Pages(const std::string& page0) {
  std::string s = "=== page 0\n" + page0;
  for (int n = 1; n < 6; ++n) s += "=== page " + std::to_string(n) + "\nline\n";
  return s;
}

TEST(MakeHelp, BuildsFittingPagesAndRefusesTheRest) {
  TempFolder folder;
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += std::string(76, 'a') + "\n";
  EXPECT_EQ(Build(folder, Pages(twenty)), 0);
  // A line takes 77 bytes, 20 lines make 1540, and six pages 9240; the one-line pages are filled
  // up to full size too.
  EXPECT_EQ(folder.Read("out.hlp").size(), 6U * 1540);

  // Each source breaks one rule: 21 lines, 77 characters, a tab, a single page, text ahead of the
  // first heading.
  const std::string refused[] = {
      Pages(twenty + "one line too many\n"),
      Pages(std::string(77, 'a') + "\n"),
      Pages("tab\there\n"),
      "=== page 0\nonly one page\n",
      "text before any page\n" + Pages(""),
  };
  for (const std::string& source : refused) EXPECT_NE(Build(folder, source), 0) << source;
}

}  // namespace
