// Imports of the files people have: other delimiters, found from the
// header line or named, and other character sets read through iconv, each
// letter stored as its byte of code page 437.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv/ToolRun.h"
#include "support/TempFolder.h"

namespace {

// What the catalogue holds after the import, as export writes it.
std::string Imported(const std::string& bytes, std::vector<std::string> options) {
  // A fresh folder for each case, so no import meets the catalogue of the one before.
  TempFolder folder;
  folder.Write("in.csv", bytes);
  std::vector<std::string> args = {"import"};
  args.insert(args.end(), options.begin(), options.end());
  args.emplace_back("in.csv");
  const ToolRun imported = Tool(args);
  // A failure is returned as text too, so one comparison covers both the exported rows and the
  // expected messages.
  if (imported.status != 0)
    return "status " + std::to_string(imported.status) + ": " + imported.err;
  return Tool({"export"}).out;
}

TEST(ImportForms, DelimitersAndCharacterSets) {
  const std::string Cafe = "Caf\xC3\xA9 Society";  // UTF-8
  // One row is expected from many forms of input. Its comment holds a semicolon, which must
  // neither mislead the search for the delimiter nor split the field where semicolons do delimit.
  const std::string Exported =
      "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n" + Cafe + ",,7,a; b,,,,,\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    std::string exported;
  } cases[] = {
      {"commas", "Name,Tape,Comment\n" + Cafe + ",7,a; b\n", {}, Exported},
      {"semicolons found", "Name;Tape;Comment\n" + Cafe + ";7;\"a; b\"\n", {}, Exported},
      {"tabs found", "Name\tTape\tComment\n" + Cafe + "\t7\ta; b\n", {}, Exported},
      {"a quoted comma is no delimiter",
       "Name;Tape;\"x,y,z\"\nx;7;\n",
       {"--ignore", "x,y,z"},
       "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\nx,,7,,,,,,\r\n"},
      {"named", "Name|Tape|Comment\n" + Cafe + "|7|a; b\n", {"--delimiter", "|"}, Exported},
      {"tab named", "Name\tTape\tComment\n" + Cafe + "\t7\ta; b\n", {"--delimiter=\\t"}, Exported},
      {"cp1252 with semicolons",
       "Name;Tape;Comment\r\nCaf\xE9 Society;7;\"a; b\"\r\n",
       {"--encoding", "cp1252"},
       Exported},
      {"latin1", "Name,Tape,Comment\nCaf\xE9 Society,7,a; b\n", {"--encoding=latin1"}, Exported},
      {"UTF-16 by its mark",
       std::string("\xFF\xFEN\0a\0m\0e\0,\0T\0a\0p\0e\0,\0C\0o\0m\0m\0e\0n\0t\0\n\0C\0a\0f\0\xE9\0 "
                   "\0S\0o\0c\0i\0e\0t\0y\0,\0007\0,\0a\0;\0 \0b\0\n\0",
                   78),
       {},
       Exported},
      {"cp1252 read as UTF-8",
       "Name,Tape\nCaf\xE9,7\n",
       {},
       "status 1: cassadex-csv: in.csv:2: Name: not UTF-8 text\n"},
      {"a letter code page 437 lacks",
       "Name,Tape\n\xC5\x92uvre,7\n",
       {},
       "status 1: cassadex-csv: in.csv:2: Name: U+0152 \"\xC5\x92\" is not a character of code "
       "page "
       "437\n"},
      {"bytes the set has no letter for",
       "Name,Tape\n\x81,7\n",
       {"--encoding", "cp1252"},
       "status 1: cassadex-csv: in.csv: not text in cp1252\n"},
      {"a set iconv does not know",
       "Name,Tape\nx,7\n",
       {"--encoding", "klingon"},
       "status 1: cassadex-csv: in.csv: iconv knows no character set called klingon\n"},
      {"a delimiter of two characters",
       "",
       {"--delimiter", ";;"},
       "status 64: cassadex-csv: --delimiter takes one character (tab as \\t)\n"
       "Try 'cassadex-csv import --help'.\n"},
  };
  // The case's name is added to the message, as a failed comparison does not stop the loop.
  for (const auto& c : cases) EXPECT_EQ(Imported(c.bytes, c.options), c.exported) << c.name;
}

}  // namespace
