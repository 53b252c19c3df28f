// The help screen over the whole screen, the screen beneath put back, and
// the help file: its built form, the one the setting names, and the errors
// of a missing or short file.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/RunTimeError.h"
#include "screen/Colours.h"
#include "support/FlowTest.h"
#include "ui/Help.h"
#include "ui/MovieCard.h"

namespace {

// Tests write vcr.hlp into the fixture's folder, choose a page through s.HelpPage and run ShowHelp
// with scripted keys. With no keys Run is expected to return false, and Shown() then gives the
// page as it stands.
class Help : public FlowTest {
 protected:
  // A help file of `pages` records; page n's first line says "page n".
  void WriteHelpFile(int pages, const std::string& firstLineOfPage0 = "") {
    std::string file;
    for (int n = 0; n < pages; ++n)
      for (int line = 0; line < 20; ++line) {
        std::string text = line == 0 ? "page " + std::to_string(n) : "";
        if (n == 0 && line == 0 && !firstLineOfPage0.empty()) text = firstLineOfPage0;
        // A record is a length byte and 76 characters. The '#' filler betrays a reader that
        // ignores the length: "page 3" is stored as byte 6, its six characters and 70 '#'.
        std::string record(77, '#');
        record[0] = static_cast<char>(text.size());
        // Both sides are cut to 76, so the record stays 77 bytes and the ones after it keep their
        // offsets.
        record.replace(1, std::min<std::size_t>(text.size(), 76), text.substr(0, 76));
        file += record;
      }
    folder.Write("vcr.hlp", file);
  }
  // Returns the run-time error number of showing the page, or 0 if none was thrown. The key "k"
  // dismisses a page that does show.
  int ErrorOfPage(int page) {
    s.HelpPage = static_cast<std::int16_t>(page);
    try {
      Run(ShowHelp, "k");
    } catch (const RunTimeError& e) {
      return e.number();
    }
    return 0;
  }
};

TEST_F(Help, ShowsThePageInAFullScreenWindow) {
  WriteHelpFile(6);
  s.HelpPage = 3;
  EXPECT_FALSE(Run(ShowHelp, ""));
  const Grid& g = Shown();
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(g.at({.row = 1, .col = col}), (Cell{176, Attr(White, Cyan)}));
    EXPECT_EQ(g.at({.row = 25, .col = col}), (Cell{176, Attr(White, Cyan)}));
  }
  EXPECT_EQ(g.at({.row = 13, .col = 1}), (Cell{176, Attr(White, Cyan)}));
  EXPECT_EQ(g.at({.row = 13, .col = 80}), (Cell{176, Attr(White, Cyan)}));
  EXPECT_TRUE(TextAt(g, {.row = 2, .col = 35}, "Help Screen", Attr(Yellow, Cyan)));
  EXPECT_TRUE(TextAt(g, {.row = 3, .col = 3}, "page 3", Attr(White, Cyan)));
  EXPECT_EQ(RowText(g, 4, 2, 79), std::string(78, ' '));  // filler bytes are not shown
  EXPECT_EQ(RowText(g, 23, 2, 79), std::string(78, ' '));
  EXPECT_TRUE(TextAt(g, {.row = 24, .col = 28}, "Press any key to continue", Attr(White, Cyan)));
}

TEST_F(Help, AnyKeyOrMouseActionPutsBackTheScreenBeneath) {
  WriteHelpFile(6);
  AddMovie({"Alien", "SF"});
  s.CurrentIndex = 1;
  // The card gives the screen beneath some content, so putting back a merely blank screen would
  // fail the comparison.
  ShowMovieCard(p);
  const Grid card = p.layer.grid;
  for (const char* key : {"x", "<F3>", "<LeftButton>", "<MouseDown>"}) {
    ASSERT_TRUE(Run(ShowHelp, key)) << key;
    EXPECT_EQ(p.layer.grid, card) << key;
  }
}

TEST_F(Help, LongLinesAndControlBytes) {
  WriteHelpFile(6, std::string(76, 'w'));
  EXPECT_FALSE(Run(ShowHelp, ""));
  EXPECT_EQ(RowText(Shown(), 3, 3, 78), std::string(76, 'w'));
  // The text starts at column 3, so 76 characters end at column 78 and column 79 must stay blank.
  EXPECT_EQ(Shown().at({.row = 3, .col = 79}).ch, ' ');

  // A length byte above 76 shows 76 characters; bytes 7 and 13 show as glyphs.
  std::string file = folder.Read("vcr.hlp");
  // Offset 0 is the length byte of page 0's first line, and offsets 1 and 2 are its first two
  // characters.
  file[0] = static_cast<char>(200);
  file[1] = 7;
  file[2] = 13;
  folder.Write("vcr.hlp", file);
  EXPECT_FALSE(Run(ShowHelp, ""));
  EXPECT_EQ(Shown().at({.row = 3, .col = 3}).ch, 7);
  EXPECT_EQ(Shown().at({.row = 3, .col = 4}).ch, 13);
  EXPECT_EQ(RowText(Shown(), 3, 5, 78), std::string(74, 'w'));
  // Byte 7 is the bell in ASCII; it must be drawn and not sounded.
  EXPECT_EQ(backend.Beeps(), 0);
}

TEST_F(Help, MissingFileIsError2AndAShortOneError100) {
  // Removing a file that is not there is no error, so this holds whether or not the fixture made
  // one.
  std::filesystem::remove(folder.path() / "vcr.hlp");
  EXPECT_EQ(ErrorOfPage(0), 2);
  WriteHelpFile(5);
  for (int page = 0; page < 5; ++page) EXPECT_EQ(ErrorOfPage(page), 0) << page;
  // Five pages are 7700 bytes, and page 5 would start at offset 7700, just where the file ends.
  EXPECT_EQ(ErrorOfPage(5), 100);
  // The help window is still up when the program ends.
  EXPECT_EQ(p.layer.grid.at({.row = 1, .col = 1}).ch, 176);
}

TEST_F(Help, TheSettingNamesTheFileAndItsErrorsNameItToo) {
  WriteHelpFile(6);
  const std::filesystem::path named = folder.path() / "named.hlp";
  // With vcr.hlp renamed away, only the setting can lead to the pages.
  std::filesystem::rename(folder.path() / "vcr.hlp", named);
  p.settings.helpFile = named.string();
  s.HelpPage = 2;
  EXPECT_FALSE(Run(ShowHelp, ""));
  EXPECT_TRUE(TextAt(Shown(), {.row = 3, .col = 3}, "page 2", Attr(White, Cyan)));

  const std::string missing = (folder.path() / "missing.hlp").string();
  p.settings.helpFile = missing;
  try {
    Run(ShowHelp, "k");
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.report(), "Runtime error 2 at opening " + missing);
  }
}

TEST(HelpFile, BuiltFileHoldsSixPagesOfTheRecordFormat) {
  std::ifstream in(CASSADEX_HELP_FILE, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(file.size(), 6U * 1540);
  for (int page = 0; page < 6; ++page) {
    int textLines = 0;
    for (int line = 0; line < 20; ++line) {
      const std::string record = file.substr(page * 1540 + line * 77, 77);
      // Where char is signed, a length byte of 200 would read as -56 and slip under the limit of
      // 76.
      const int length = static_cast<unsigned char>(record[0]);
      ASSERT_LE(length, 76) << "page " << page << " line " << line;
      for (int i = 1; i <= length; ++i) {
        const unsigned char c = static_cast<unsigned char>(record[i]);
        EXPECT_TRUE(c >= 32 && c < 127) << "page " << page << " line " << line;
      }
      textLines += length > 0;
    }
    // At least four lines with text, so that a page left blank or nearly so is noticed.
    EXPECT_GT(textLines, 3) << "page " << page;
  }
}

}  // namespace
