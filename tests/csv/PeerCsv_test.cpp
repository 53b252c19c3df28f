// Another program's CSV imported: headings renamed and skipped, values too
// long cut and listed, and a dry run that writes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "csv/ToolRun.h"

namespace {

// Runs the command line tool on CSV files whose headings are not the catalogue's own, and checks
// exit status, both output streams and the names left in the folder. The fixture puts peer.csv in
// place before each test. The accepting test gives a dry run and a real import the same mapping
// through Args, then reads the result back with export. The refusing test walks a table of
// argument lists, none of which may write a file.
const std::string Header = "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n";
// The note has 25 characters, 7 more than the 18 a Comment holds, and its comma needs the quotes.
// The Thing's row stops after the year, so its missing Notes field has to come in as an empty
// Comment.
const std::string PeerText =
    "Title,Medium,Year,Notes\r\n"
    "Alien,VHS,1979,\"Ridley Scott, a long note\"\r\n"
    "The Thing,Betamax,1982\r\n";
// Uses both spellings of an option, a separate value and one after the equals sign. The lower-case
// notes=comment has to match the heading Notes and the column Comment.
const std::vector<std::string> Choices = {"--map", "Title=Name,Medium=Type", "--map=notes=comment",
                                          "--ignore", "Year"};

// The vector is taken by value, so the caller's options go first, the shared ones follow, and the
// source file and the catalogue folder close the list.
std::vector<std::string> Args(std::vector<std::string> first) {
  first.insert(first.end(), Choices.begin(), Choices.end());
  first.insert(first.end(), {"peer.csv", "cat"});
  return first;
}

class PeerCsv : public CatalogueFolder {
 protected:
  void SetUp() override { Put("peer.csv", PeerText); }
};

TEST_F(PeerCsv, ComesInWithMapIgnoreAndCutAfterADryRun) {
  const ToolRun dry = Tool(Args({"import", "--cut", "--dry-run"}));
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "peer.csv:2: Comment: 25 characters cut to 18, \"Ridley Scott, a lo\"\n"
            "2 movies would be written to cat/vcr.dat and cat/nmbvcr.dat; nothing written "
            "(--dry-run)\n");
  EXPECT_EQ(Names(), NameList{"peer.csv"});  // not even the folder

  // Must come after the dry run: the check above can find the folder untouched only while nothing
  // has been imported.
  const ToolRun imported = Tool(Args({"import", "--cut"}));
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out,
            "peer.csv:2: Comment: 25 characters cut to 18, \"Ridley Scott, a lo\"\n"
            "2 movies written to cat/vcr.dat and cat/nmbvcr.dat\n");
  EXPECT_EQ(Tool({"export", "cat"}).out,
            Header + "Alien,VHS,,\"Ridley Scott, a lo\",,,,,\r\nThe Thing,Betamax,,,,,,,\r\n");
}

TEST_F(PeerCsv, NamesWhatKeepsItOut) {
  // Status 64 marks arguments refused on their own, 1 those that fail against the contents of
  // peer.csv. Year=Year gives 64 although the file has that heading, because the catalogue has no
  // such column.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // its first line
  } cases[] = {
      {"too long without --cut", Args({"import"}), 1,
       "cassadex-csv: peer.csv:2: Comment: 25 characters, at most 18 fit"},
      {"headings not mapped",
       {"import", "peer.csv", "cat"},
       1,
       "cassadex-csv: peer.csv:1: no column is called \"Title\"; the columns are "
       "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime"},
      {"a year not skipped",
       {"import", "--cut", "--map", "Title=Name,Medium=Type,Notes=Comment", "peer.csv"},
       1,
       "cassadex-csv: peer.csv:1: no column is called \"Year\"; the columns are "
       "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime"},
      {"a heading mapped that is not there",
       {"import", "--map", "Titel=Name", "--ignore", "Year", "peer.csv"},
       1,
       "cassadex-csv: peer.csv:1: --map: no column is called \"Titel\""},
      {"a heading skipped that is not there",
       {"import", "--ignore", "Yeer", "peer.csv"},
       1,
       "cassadex-csv: peer.csv:1: --ignore: no column is called \"Yeer\""},
      {"two headings to one field",
       {"import", "--map", "Title=Name,Medium=Type,Notes=Name", "--ignore", "Year", "peer.csv"},
       1,
       "cassadex-csv: peer.csv:1: the column Name twice"},
      {"a map without =",
       {"import", "--map", "Title", "peer.csv"},
       64,
       "cassadex-csv: --map takes HEADING=COLUMN pairs split by commas, not \"Title\""},
      {"a map to no column",
       {"import", "--map", "Year=Year", "peer.csv"},
       64,
       "cassadex-csv: --map: no column is called \"Year\"; the columns are "
       "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime"},
      {"replace and merge at once",
       {"import", "--replace", "--merge", "peer.csv"},
       64,
       "cassadex-csv: --replace and --merge do not go together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, c.status);
    // Without a line break find returns npos, and substr then keeps the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Names(), NameList{"peer.csv"});
  }
}

// A file in UTF-16 reads as one heading of bytes no terminal should be
// sent raw: the refusal shows them escaped.
TEST_F(PeerCsv, ARefusalShowsTheFilesControlBytesEscaped) {
  // UTF-16 without its byte order mark, which nothing tells from UTF-8.
  Put("wide.csv", std::string("N\0a\0m\0e\0\r\0\n\0", 12));
  // The line feed is byte 11 of 12, so the heading is the 10 bytes before it. The carriage return
  // stays in it, since a zero byte parts it from the line feed.
  const ToolRun r = Tool({"import", "wide.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.substr(0, r.err.find(';')),
            "cassadex-csv: wide.csv:1: no column is called "
            "\"N\\x00a\\x00m\\x00e\\x00\\x0D\\x00\"");
}

}  // namespace
