// Reading a table within bounds: a stream that never ends, a zip bomb, and
// the shapes of XLSX and ODS a sheet may take, each read to the rows it
// holds or stopped where it passes what a catalogue could be.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "csv/CsvReader.h"
#include "csv/TableBuilder.h"
#include "csv/sheets/TableSource.h"
#include "csv/sheets/ZipWriter.h"
#include "support/TempFolder.h"

namespace {

// head, then unit again and again, for ever.
class Endless : public std::streambuf {
 public:
  // The get area points into head_ itself, so it is set only after the strings have been moved
  // into the members. The unit must hold at least one character, as underflow returns its first.
  Endless(std::string head, std::string unit) : head_(std::move(head)), unit_(std::move(unit)) {
    setg(head_.data(), head_.data(), head_.data() + head_.size());
  }

 protected:
  // Called when the get area is used up; it rewinds to the start of unit_ and never reports the
  // end of the file, so a reader that does not stop by itself hangs the test. to_int_type keeps a
  // byte such as 0xff from being taken for the end.
  int_type underflow() override {
    setg(unit_.data(), unit_.data(), unit_.data() + unit_.size());
    return traits_type::to_int_type(unit_[0]);
  }

 private:
  std::string head_, unit_;
};

// Each row as "line:text|text".
std::vector<std::string> Rows(const CsvTable& table) {
  std::vector<std::string> rows;
  for (const CsvRecord& record : table.records) {
    std::string row = std::to_string(record.front().line) + ":";
    for (std::size_t k = 0; k < record.size(); ++k) row += (k ? "|" : "") + record[k].text;
    rows.push_back(row);
  }
  return rows;
}

TEST(BoundedReading, AStreamThatNeverEndsIsStoppedWhereNoCatalogueCouldGo) {
  const struct {
    const char* name;
    std::string head, unit;
    const char* problem;
    int line;
  } cases[] = {
      {"one field", "Name\r\n", "x", "a field longer than any a movie has (40 characters)", 2},
      {"one quoted field", "Name\r\n\"", "x", "a field longer than any a movie has (40 characters)",
       2},
      {"rows", "Name\r\n", "M\r\n", "more than the 2500 movies a catalogue holds", 2502},
      {"columns", "Name\r\n", ",", "more than the 256 columns of a sheet", 2},
  };
  for (const auto& c : cases) {
    Endless bytes(c.head, c.unit);
    std::istream in(&bytes);
    const CsvTable table = ReadCsv(in, CatalogueBounds(false));
    EXPECT_EQ(table.problem, c.problem) << c.name;
    EXPECT_EQ(table.problemLine, c.line) << c.name;
  }
}

TEST(BoundedReading, TheLongestFieldIsThreeBytesForEachCharacterAndOneForTheQuote) {
  const struct {
    std::size_t bytes;
    bool forSpreadsheet, refused;
  } cases[] = {{120, false, false}, {121, false, true}, {121, true, false}, {122, true, true}};
  for (const auto& c : cases) {
    std::istringstream in("Name\r\n" + std::string(c.bytes, 'x') + "\r\n");
    EXPECT_EQ(ReadCsv(in, CatalogueBounds(c.forSpreadsheet)).problem.empty(), !c.refused)
        << c.bytes << (c.forSpreadsheet ? " with the quote" : "");
  }
}

constexpr const char* OdsType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr const char* SpreadsheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A DOCTYPE that declares an entity, put before the root element of the
// part a helper below is told.
const std::string Doctype =
    R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY e ")" + std::string(250, 'e') + "\">]>";

// The rows are raw XML and go into the first table. A second table always follows, so a reader
// that runs on past the first sheet gives an extra "second sheet" row.
std::string Ods(const std::string& rows, bool doctype = false) {
  ZipWriter zip;
  zip.Add("mimetype", OdsType, true);
  zip.Add("content.xml",
          (doctype ? Doctype : "") +
              "<office:document-content"
              " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
              " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
              " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
              "<office:body><office:spreadsheet><table:table>" +
              rows +
              "</table:table><table:table><table:table-row><table:table-cell>"
              "<text:p>second sheet</text:p></table:table-cell></table:table-row></table:table>"
              "</office:spreadsheet></office:body></office:document-content>");
  return zip.Bytes();
}

// The workbook names its sheet only by rId7, and the relationships part leads from there to
// worksheets/first.xml, so the three must agree. The shared strings part is left out when there
// are none.
std::string Xlsx(const std::string& sheet, const std::string& shared = "",
                 const std::string& workbookOptions = "", const std::string& doctypeIn = "") {
  ZipWriter zip;
  // The part is matched by its full name inside the archive; the default empty doctypeIn matches
  // none, so no DOCTYPE is written.
  const auto prolog = [&](const char* part) { return doctypeIn == part ? Doctype : std::string(); };
  zip.Add(
      "xl/workbook.xml",
      prolog("xl/workbook.xml") + "<workbook xmlns=\"" + SpreadsheetMain +
          R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
          workbookOptions +
          R"(<sheets><sheet name="A" sheetId="1" r:id="rId7"/></sheets></workbook>)");
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId7\" Target=\"worksheets/first.xml\"/></Relationships>");
  // A cell's s attribute counts the xf entries from 0, so s="1" is the date format 14 and s="2"
  // the custom [h]:mm. With the workbook's 1904 dates, day 0 is 1904-01-01 and the value 1 reads
  // 1904-01-02. The value 1.0625 reads 01:30:00: 0.0625 of a day is an hour and a half, and the
  // whole day is not shown.
  zip.Add("xl/styles.xml", std::string("<styleSheet xmlns=\"") + SpreadsheetMain +
                               "\"><numFmts><numFmt numFmtId=\"170\" formatCode=\"[h]:mm\"/>"
                               "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                               "<xf numFmtId=\"170\"/></cellXfs></styleSheet>");
  if (!shared.empty())
    zip.Add("xl/sharedStrings.xml", prolog("xl/sharedStrings.xml") + "<sst xmlns=\"" +
                                        SpreadsheetMain + "\">" + shared + "</sst>");
  zip.Add("xl/worksheets/first.xml", std::string("<worksheet xmlns=\"") + SpreadsheetMain +
                                         "\"><sheetData>" + sheet + "</sheetData></worksheet>");
  return zip.Bytes();
}

struct SheetCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  std::string problem;
  int line = 0;
};

// These strings are built when the program starts, in the order they stand here, so Header and
// WideHeader must stay below the pieces they join.
const std::string Cell = "<table:table-cell><text:p>";
const std::string CellEnd = "</text:p></table:table-cell>";
const std::string Row = "<table:table-row>";
const std::string RowEnd = "</table:table-row>";
const std::string Header = Row + Cell + "Name" + CellEnd + RowEnd;
const std::string WideHeader = Row + Cell + "Name" + CellEnd + Cell + "b" + CellEnd + Cell + "c" +
                               CellEnd + Cell + "d" + CellEnd + Cell + "e" + CellEnd + RowEnd;

TEST(BoundedReading, SheetsAreReadByTheirShapeWithinBounds) {
  const SheetCase cases[] = {
      {"ODS: blanks, repeats, notes, paragraphs, the first sheet alone",
       Ods(WideHeader + "<table:table-row table:number-rows-repeated=\"1048000\"/>" +
           "<table:table-row table:number-rows-repeated=\"2\">"
           "<table:table-cell table:number-columns-repeated=\"2\"/>"
           "<table:table-cell table:number-columns-repeated=\"2\"><text:p>"
           "<text:s/>a<text:s text:c=\"2\"/>b<text:span>c</text:span></text:p>"
           "<office:annotation><text:p>a note</text:p></office:annotation></table:table-cell>"
           "<table:table-cell table:number-columns-repeated=\"16000\"/>" +
           RowEnd + Row + Cell + "one" + CellEnd + Cell + "two" + "</text:p><text:p>lines" +
           CellEnd + RowEnd),
       {"1:Name|b|c|d|e", "1048002:|| a  bc| a  bc", "1048003:|| a  bc| a  bc",
        "1048004:one|two\nlines"},
       ""},
      {"ODS: a row repeated past a full catalogue",
       Ods(Header + "<table:table-row table:number-rows-repeated=\"100000\">" + Cell + "M" +
           CellEnd + RowEnd),
       {},
       "more than the 2500 movies a catalogue holds",
       2502},
      {"ODS: a cell repeated past the columns of a sheet",
       Ods(Header + Row + "<table:table-cell table:number-columns-repeated=\"1000000\"><text:p>x" +
           CellEnd + RowEnd),
       {},
       "more than the 256 columns of a sheet",
       2},
      {"ODS: a blank repeated past any field",
       Ods(Header + Row + Cell + "<text:s text:c=\"1000000000\"/>" + CellEnd + RowEnd),
       {},
       "a field longer than any a movie has (40 characters)",
       2},
      {"XLSX: shared, inline, rich and phonetic texts, truth values, errors, gaps, dates",
       Xlsx(
           "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
           "<c r=\"I1\" t=\"inlineStr\"><is><t>i</t></is></c></row>"
           "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>in_x005F_x0041_line</t></is></c>"
           "<c r=\"D4\" t=\"b\"><v>1</v></c><c r=\"E4\" t=\"e\"><v>#DIV/0!</v></c>"
           "<c r=\"F4\" s=\"1\"><v>1</v></c><c r=\"G4\" s=\"2\"><v>1.0625</v></c>"
           "<c r=\"H4\" t=\"str\"><f>A4</f><v>formula</v></c><c r=\"I4\"><v>1E3</v></c></row>",
           "<si><t>Name</t></si><si><r><t>Ri</t></r><r><t>ch</t></r><rPh><t>ignored</t></rPh></si>",
           "<workbookPr date1904=\"1\"/>"),
       {"1:Name|Rich|||||||i", "4:in_x0041_line|||TRUE|#DIV/0!|1904-01-02|01:30:00|formula|1000"},
       ""},
      {"XLSX: a cell given before the one beside it",
       Xlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
            "<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"A2\"><v>2</v></c></row>"),
       {},
       "a cell out of order",
       2},
      {"XLSX: a sheet that unpacks past the bound",
       Xlsx("<row>" + std::string(33 << 20, ' ') + "</row>"),
       {},
       "the part xl/worksheets/first.xml unpacks to more than 32 MB",
       0},
      {"ODS: the same",
       Ods(std::string(33 << 20, ' ')),
       {},
       "the part content.xml unpacks to more than 32 MB",
       0},
      {"a zip of something else",
       [] {
         // The archive itself is sound, so it passes as a zip and is refused for what it holds.
         ZipWriter zip;
         zip.Add("mimetype", "application/zip");
         return zip.Bytes();
       }(),
       {},
       "a zip archive, but neither an XLSX workbook nor an ODS spreadsheet",
       0},
      {"a zip cut short", Ods(Header).substr(0, 100), {}, "not a zip archive that can be read", 0},
  };
  TempFolder folder;
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is written under the same name without an extension, so the kind of file can be
    // told only from its bytes.
    folder.Write("sheet", c.bytes);
    CsvTable table;
    std::string why;
    const bool read = ReadTableFile("sheet", false, table, why);
    // Here no table came out, so the message in why is checked in place of problem and
    // problemLine.
    if (c.line == 0 && !c.problem.empty()) {
      EXPECT_FALSE(read);
      // The 7 is the length of "sheet: ". Only the beginning is compared, so the message may go on
      // after the expected words.
      EXPECT_EQ(why.substr(0, 7 + c.problem.size()), "sheet: " + c.problem);
      continue;
    }
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(table.problem, c.problem);
    EXPECT_EQ(table.problemLine, c.line);
    if (c.problem.empty()) {
      // Columns skipped between cell references come out as empty fields: D4 straight after A4
      // gives two of them. An escape is decoded once only, so _x005F_ becomes an underscore and
      // the x0041_ after it stays as text.
      EXPECT_EQ(Rows(table), c.rows);
    }
  }
}

// An entity declared once and used millions of times, in the three places
// a sheet's text is read from: each is refused at its DOCTYPE, at once and
// within 64 MB of data.
TEST(BoundedReading, APartThatDeclaresADoctypeIsRefusedAtOnceWithinTheMemoryBound) {
  // Each use is 3 bytes in the part but stands for 250, so the million uses would grow from 3 MB
  // to 250 MB, far past the limit set in the child.
  std::string uses;
  for (int k = 0; k < 1000000; ++k) uses += "&e;";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"XLSX shared strings", Xlsx(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                                   "<si><t>" + uses + "</t></si>", "", "xl/sharedStrings.xml")},
      {"XLSX workbook attribute",
       Xlsx("", "", "<workbookPr x=\"" + uses + "\"/>", "xl/workbook.xml")},
      {"ODS content", Ods(Header + Row + Cell + uses + CellEnd + RowEnd, true)},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("sheet", c.bytes);
    // Writing the file is left out of the time; starting the child and reading are in it.
    const auto began = std::chrono::steady_clock::now();
    // A limit set by setrlimit holds for the whole process, so the reading is done in a child and
    // the other tests keep their memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#ifndef __SANITIZE_ADDRESS__  // whose shadow memory no such limit leaves room for
      const rlimit data{64 << 20, 64 << 20};
      setrlimit(RLIMIT_DATA, &data);
#endif
      CsvTable table;
      std::string why;
      const bool read = ReadTableFile("sheet", false, table, why);
      // The result goes back as the exit status: 0 only when the file was refused for its DOCTYPE,
      // 1 when it was read or refused for another reason. _exit ends the child here, without
      // running the exit handlers or writing out buffers copied from the parent.
      _exit(!read && why.find("declares a DOCTYPE") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal fails here as well, because WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Checked once the child has ended, so a slow read fails the test but is not cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  }
}

}  // namespace
