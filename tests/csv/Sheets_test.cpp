// A catalogue out to a spreadsheet file and back: XLSX and ODS read back by
// the tool and by LibreOffice Calc with every cell's text as it was, a file
// LibreOffice saved read by the rules, and CSV guarded against formulas.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/CatalogueFolder.h"
#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Texts a spreadsheet would take for a number, a date, a time, a truth
// value or a formula, or would change in its blanks or underscores.
const std::vector<std::string> Hostile = {"007",      "0012",         "1:30",    "1/2",     "1e3",
                                          "=SUM(A1)", "+1",           "-Ann",    "@x",      "TRUE",
                                          " lead",    "two  blanks ", "_x0041_", "'=quoted"};

struct Format {
  const char* name;  // as --format takes it
};
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class SheetRoundTrip : public CatalogueFolder, public ::testing::WithParamInterface<Format> {
 protected:
  // Each hostile text in every field it fits, then every byte value in
  // names, and a pair made of them in folder "old".
  void PutHostilePair() {
    int slot = 0;
    for (const std::string& text : Hostile) {
      MovieRec& m = s.Movies[++slot];
      for (int f = 0; f < FieldCount; ++f)
        WithField(m, f, [&](auto& field) {
          if (text.size() <= field.MaxLength) field.assign(text);
        });
    }
    for (int first = 0; first < 256; first += 40) {
      std::string bytes;
      for (int b = first; b < first + 40 && b < 256; ++b) bytes += static_cast<char>(b);
      s.Movies[++slot].Name.assign(bytes);
    }
    s.MovieCount = static_cast<std::int16_t>(slot);
    SortByName(s, s.MovieCount);  // as the import stores them
    fs::create_directory(folder.path() / "old");
    WriteCatalogue(s, CatalogueLock("old"), MissingCount::IsMade);
  }

  // Slot by slot and field by field, the pair in folder is the one put.
  void ExpectSameMovies(const std::string& where) {
    Catalogue back;
    AllocateCatalogue(back);
    ReadCatalogue(back, where);
    ASSERT_EQ(back.MovieCount, s.MovieCount);
    for (int slot = 1; slot <= s.MovieCount; ++slot)
      for (int f = 0; f < FieldCount; ++f)
        EXPECT_TRUE(FieldText(back.Movies[slot], f) == FieldText(s.Movies[slot], f))
            << "slot " << slot << ", " << FieldLabels[f] << ": \""
            << FieldText(back.Movies[slot], f) << "\"";
  }

  std::string File() const { return std::string("movies.") + GetParam().name; }
};

TEST_P(SheetRoundTrip, EveryTextComesBackByteForByte) {
  PutHostilePair();
  const ToolRun exported = Tool({"export", "--format", GetParam().name, "old"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.substr(0, 4), "PK\x03\x04");
  Put(File(), exported.out);
  const ToolRun imported = Tool({"import", File(), "new"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  ExpectSameMovies("new");
  // -o names the format by its ending, in capitals or not.
  std::string upper = "MOVIES." + std::string(GetParam().name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& file : {File(), upper}) {
    EXPECT_TRUE(Tool({"export", "-o", file, "new"}).out.empty());
    EXPECT_EQ(Get(file).substr(0, 4), "PK\x03\x04") << file;
    ASSERT_EQ(Tool({"import", "--replace", file, "again"}).status, 0) << file;
    ExpectSameMovies("again");
  }
}

// LibreOffice Calc with a profile of its own, as a new user has it.
int Calc(const std::string& args, const fs::path& in) {
  const std::string profile = (in.parent_path() / "calc-profile").string();
  const std::string command = "soffice -env:UserInstallation=file://" + profile + " --headless " +
                              args + " --outdir " + (in.parent_path() / "calc").string() + " " +
                              in.string() + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

constexpr const char* ToUtf8Csv = "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76'";

TEST_P(SheetRoundTrip, LibreOfficeShowsEveryCellsTextUnchanged) {
  PutHostilePair();
  ASSERT_EQ(Tool({"export", "-o", File(), "old"}).status, 0);
  ASSERT_EQ(Calc(ToUtf8Csv, folder.path() / File()), 0);
  // Calc's CSV, read back by the tool, byte for byte.
  const ToolRun imported = Tool({"import", "calc/movies.csv", "new"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  ExpectSameMovies("new");
}

// Opened in Calc, saved again as it was, and merged back into the pair it
// came from: nothing to add, nothing changed.
TEST_P(SheetRoundTrip, SavedAgainByLibreOfficeItMergesBackUnchanged) {
  PutHostilePair();
  ASSERT_EQ(Tool({"export", "-o", File(), "old"}).status, 0);
  ASSERT_EQ(Calc(std::string("--convert-to ") + GetParam().name, folder.path() / File()), 0);
  const ToolRun merged = Tool({"import", "--merge", "calc/" + File(), "old"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(
      merged.out.find("0 movies added, " + std::to_string(s.MovieCount) + " skipped as identical"),
      std::string::npos)
      << merged.out;
  ASSERT_EQ(Tool({"import", "--replace", "calc/" + File(), "new"}).status, 0);
  ExpectSameMovies("new");
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetRoundTrip, ::testing::Values(Format{"xlsx"}, Format{"ods"}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A sheet as a user makes it in Calc: a number typed, a date, a time, a
// formula, an empty row; saved by Calc as XLSX and as ODS.
constexpr const char* TypedSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="Nd"><number:day/><number:text>.</number:text><number:month/>
  <number:text>.</number:text><number:year number:style="long"/></number:date-style>
 <number:time-style style:name="Nt"><number:hours/><number:text>:</number:text>
  <number:minutes number:style="long"/></number:time-style>
 <style:style style:name="cd" style:family="table-cell" style:data-style-name="Nd"/>
 <style:style style:name="ct" style:family="table-cell" style:data-style-name="Nt"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Movies">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Tape</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Comment</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>RunTime</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Rating</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Star1</text:p></table:table-cell>
</table:table-row>
<table:table-row/>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Alien</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="7"/>
 <table:table-cell table:style-name="cd" office:value-type="date" office:date-value="2026-12-24"/>
 <table:table-cell table:style-name="ct" office:value-type="time" office:time-value="PT01H30M00S"/>
 <table:table-cell table:formula="of:=[.B3]*6"/>
 <table:table-cell office:value-type="float" office:value="0.5"/>
</table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)";

TEST_P(SheetRoundTrip, AFileLibreOfficeSavedIsReadByTheRules) {
  Put("typed.fods", TypedSheet);
  ASSERT_EQ(Calc(std::string("--convert-to ") + GetParam().name, folder.path() / "typed.fods"), 0);
  const std::string saved = std::string("calc/typed.") + GetParam().name;
  const ToolRun imported = Tool({"import", saved, "new"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "1 movie written to new/vcr.dat and new/nmbvcr.dat\n");
  EXPECT_EQ(Tool({"export", "new"}).out,
            "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n"
            "Alien,,7,2026-12-24,0.5,,,42,01:30:00\r\n");
}

TEST_F(CatalogueFolder, CsvForASpreadsheetKeepsAFormulaTextInLibreOffice) {
  const std::vector<std::string> texts = {"=SUM(A1)", "+1", "-Ann", "@x", "'=quoted", "'Tis"};
  for (std::size_t k = 0; k < texts.size(); ++k) s.Movies[k + 1].Name.assign(texts[k]);
  s.MovieCount = static_cast<std::int16_t>(texts.size());
  WriteCatalogue(s, CatalogueLock(""), MissingCount::IsMade);
  const ToolRun exported = Tool({"export", "--for-spreadsheet"});
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.out,
            "Name,Type,Tape,Comment,Star1,Star2,Star3,Rating,RunTime\r\n"
            "'=SUM(A1),,,,,,,,\r\n'+1,,,,,,,,\r\n'-Ann,,,,,,,,\r\n'@x,,,,,,,,\r\n"
            "''=quoted,,,,,,,,\r\n'Tis,,,,,,,,\r\n");
  Put("guarded.csv", exported.out);

  ASSERT_EQ(Calc(ToUtf8Csv, folder.path() / "guarded.csv"), 0);
  const std::string shown = Get("calc/guarded.csv");
  EXPECT_NE(shown.find("'=SUM(A1)"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\n0,"), std::string::npos) << shown;

  // Back without the guard, each text as it was.
  ASSERT_EQ(Tool({"import", "--for-spreadsheet", "guarded.csv", "new"}).status, 0);
  Catalogue back;
  AllocateCatalogue(back);
  ReadCatalogue(back, "new");
  std::vector<std::string> names;
  for (int slot = 1; slot <= back.MovieCount; ++slot)
    names.emplace_back(back.Movies[slot].Name.view());
  EXPECT_EQ(names, (std::vector<std::string>{"'=quoted", "'Tis", "+1", "-Ann", "=SUM(A1)", "@x"}));
}

}  // namespace
