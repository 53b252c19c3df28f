/*
 * Turns the first sheet of an XLSX workbook into a table by streaming XML parts of the archive,
 * one event handler to a part. The workbook gives a relation id and the relations turn that into
 * the name of the sheet's part. Shared texts and cell formats are loaded before the sheet, because
 * its cells refer to both by index. SheetRows then gathers the raw characters of a cell and, at
 * its end tag, turns them into text for the TableBuilder. The first problem met skips the parts
 * after it and becomes the table's failure.
 */
#include "csv/sheets/XlsxReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "csv/sheets/CellText.h"
#include "csv/sheets/XmlPart.h"

namespace {

// The blank at the end is the separator ReadXmlPart gives expat, so this constant followed by a
// local name is the whole name of an element.
constexpr std::string_view Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main ";
constexpr std::string_view Relations =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships ";
constexpr std::string_view PackageRelations =
    "http://schemas.openxmlformats.org/package/2006/relationships ";

// A number attribute's leading digits; 0 where it has none.
int NumberIn(const std::string& text) {
  const long n = std::strtol(text.c_str(), nullptr, 10);
  // strtol stops at the range of long; the clamp keeps a huge number from wrapping into some other
  // int.
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// Text that stands for a character a sheet cannot hold as it is, as
// _x000D_, and _x005F_ for an underscore that would start one.
std::string WithoutEscapes(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Seven characters are needed: in "_x000D_" at 0 the closing underscore is at 6.
    if (text[at] == '_' && at + 6 < text.size() && text[at + 1] == 'x' && text[at + 6] == '_') {
      const std::string hex(text.substr(at + 2, 4));
      char* end;
      const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
      // Sheets name only characters below 128 so: control characters
      // and the underscore.
      if (end == hex.c_str() + 4 && hex.find_first_of("+- ") == std::string::npos && code < 0x80) {
        out += static_cast<char>(code);
        // With the loop's own step this passes all seven characters, so "_x005F_x0041_" gives
        // "_x0041_" and the underscore just made starts no second escape.
        at += 6;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

struct WorkbookParts : XmlEvents {
  std::string sheetRelation;
  bool from1904 = false;
  void Start(std::string_view name, const char** a) override {
    if (Is(name, Main, "workbookPr")) {
      // This moves the day that serial dates are counted from, so SheetRows hands it on with a
      // cell's number.
      const std::string v = Value(a, "date1904");
      from1904 = v == "1" || v == "true";
    } else if (Is(name, Main, "sheet") && sheetRelation.empty()) {
      sheetRelation = Value(a, In(Relations, "id"));
    }
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  bool Done() const override { return false; }
};

struct RelationTargets : XmlEvents {
  std::string wanted, target;
  void Start(std::string_view name, const char** a) override {
    if (Is(name, PackageRelations, "Relationship") && Value(a, "Id") == wanted)
      target = Value(a, "Target");
  }
  void End(std::string_view) override {}
  void Text(std::string_view) override {}
  bool Done() const override { return !target.empty(); }
};

// Every shared text in one block, so that a part of many small ones takes
// no more memory than its size.
struct SharedTexts : XmlEvents {
  std::string all;
  // ends[k] is where text k stops and text k + 1 begins: "ab", "" and "c" give 2, 2, 3, so At(1)
  // is empty. PartLimit keeps these offsets well within 32 bits.
  std::vector<std::uint32_t> ends;
  int inText = 0, inPhonetic = 0;
  void Start(std::string_view name, const char**) override {
    if (Is(name, Main, "t")) ++inText;
    if (Is(name, Main, "rPh")) ++inPhonetic;
  }
  void End(std::string_view name) override {
    if (Is(name, Main, "t")) --inText;
    if (Is(name, Main, "rPh")) --inPhonetic;
    // One si may hold several t runs, so its end closes the text, not the end of t. An empty si is
    // recorded too, or the indexes after it would shift.
    if (Is(name, Main, "si")) ends.push_back(static_cast<std::uint32_t>(all.size()));
  }
  void Text(std::string_view text) override {
    // A phonetic run has t elements as well, but they are a reading aid beside the text and are
    // left out.
    if (inText > 0 && inPhonetic == 0) all += text;
  }
  bool Done() const override { return false; }
  std::string_view At(std::size_t k) const {
    const std::size_t begin = k == 0 ? 0 : ends[k - 1];
    return std::string_view{all}.substr(begin, ends[k] - begin);
  }
};

// What of a date each cell format shows, by the format's place in cellXfs.
struct CellFormats : XmlEvents {
  std::map<int, std::string> codes;
  std::vector<DateParts> parts;
  bool inCellFormats = false;
  void Start(std::string_view name, const char** a) override {
    if (Is(name, Main, "numFmt")) {
      codes[NumberIn(Value(a, "numFmtId"))] = Value(a, "formatCode");
    } else if (Is(name, Main, "cellXfs")) {
      // Other lists in the styles part hold xf elements too; counting those would shift the places
      // a cell's s attribute refers to.
      inCellFormats = true;
    } else if (inCellFormats && Is(name, Main, "xf")) {
      const int id = NumberIn(Value(a, "numFmtId"));
      // A code the workbook declares goes before the built-in meaning of its id. Declared codes
      // stand ahead of cellXfs in a styles part, so they are known by now.
      const auto code = codes.find(id);
      parts.push_back(code == codes.end() ? BuiltInFormatParts(id) : FormatCodeParts(code->second));
    }
  }
  void End(std::string_view name) override {
    if (Is(name, Main, "cellXfs")) inCellFormats = false;
  }
  void Text(std::string_view) override {}
  bool Done() const override { return false; }
};

// "B7" as column 1; -1 for no letters.
long ColumnOf(std::string_view reference) {
  long column = 0;
  std::size_t at = 0;
  // The letters count in base 26 from A = 1: "AA1" is 26 + 1 = 27, so column 26. Stopping after
  // four letters keeps the number small.
  for (; at < reference.size() && reference[at] >= 'A' && reference[at] <= 'Z' && at < 4; ++at)
    column = column * 26 + (reference[at] - 'A' + 1);
  return at == 0 ? -1 : column - 1;
}

struct SheetRows : XmlEvents {
  SheetRows(TableBuilder& rows, const SharedTexts& texts, const CellFormats& cellFormats,
            bool dates1904)
      : table(rows), shared(texts), formats(cellFormats), from1904(dates1904) {}

  TableBuilder& table;
  const SharedTexts& shared;
  const CellFormats& formats;
  bool from1904;
  int row = 0;
  std::size_t column = 0;
  std::string type, value;
  int style = 0;
  bool inValue = false, inInlineText = false, inPhonetic = false;

  void Start(std::string_view name, const char** a) override {
    if (Is(name, Main, "row")) {
      const int given = NumberIn(Value(a, "r"));
      // A row with no number, or one not past the row before, counts as the next, so rows only
      // rise: after row 5, r="9" gives 9 and a missing r gives 6.
      row = given > row ? given : row + 1;
      column = 0;
    } else if (Is(name, Main, "c")) {
      const long given = ColumnOf(Value(a, "r"));
      // A cell without a reference keeps the column left by the end of the cell before it, one to
      // its right.
      if (given >= 0) column = static_cast<std::size_t>(given);
      type = Value(a, "t");
      style = NumberIn(Value(a, "s"));
      value.clear();
    } else if (Is(name, Main, "v")) {
      inValue = true;
    } else if (Is(name, Main, "t")) {
      inInlineText = true;
    } else if (Is(name, Main, "rPh")) {
      inPhonetic = true;
    }
  }

  void End(std::string_view name) override {
    if (Is(name, Main, "v")) inValue = false;
    if (Is(name, Main, "t")) inInlineText = false;
    if (Is(name, Main, "rPh")) inPhonetic = false;
    if (Is(name, Main, "row")) table.EndRow();
    if (Is(name, Main, "c")) {
      const std::string text = CellValue();
      if (!text.empty() && table.Cell(column, row)) table.Append(text);
      ++column;
    }
  }

  void Text(std::string_view text) override {
    // A formula's own text, in f, sets neither flag, so only its last value is gathered.
    if (inValue || (inInlineText && !inPhonetic)) {
      value += text;
      // Checked at each piece, since expat may hand over one text in several, so an oversized cell
      // is noticed before it is gathered whole.
      if (value.size() > table.Bounds().fieldBytes) table.FieldTooLong(row);
    }
  }

  bool Done() const override { return table.Failed(); }

  std::string CellValue() const {
    if (type == "s") {
      const auto k = std::strtoul(value.c_str(), nullptr, 10);
      // The value is an index into the shared texts; one past the last gives an empty cell.
      return k < shared.ends.size() ? WithoutEscapes(shared.At(k)) : std::string();
    }
    if (type == "inlineStr" || type == "str") return WithoutEscapes(value);
    if (type == "b") return value == "1" ? "TRUE" : "FALSE";
    if (type == "e" || type == "d" || value.empty()) return value;
    const double number = std::strtod(value.c_str(), nullptr);
    // A style with no entry in cellXfs has no date parts, so its number is shown as a plain one.
    const DateParts parts = style >= 0 && static_cast<std::size_t>(style) < formats.parts.size()
                                ? formats.parts[static_cast<std::size_t>(style)]
                                : DateParts{};
    return parts.date || parts.time ? SerialDateTime(number, from1904, parts)
                                    : GeneralNumber(number);
  }
};

// The sheet's part from the workbook's relation: "worksheets/sheet1.xml"
// is under xl/, "/xl/worksheets/sheet1.xml" from the top.
std::string PartName(const std::string& target) {
  return target.starts_with('/') ? target.substr(1) : "xl/" + target;
}

}  // namespace

CsvTable ReadXlsx(const ZipReader& zip, const TableBounds& bounds) {
  TableBuilder table(bounds, TableBuilder::Rows::Sheet);
  WorkbookParts workbook;
  std::string problem = ReadXmlPart(zip, "xl/workbook.xml", workbook);
  RelationTargets relations;
  relations.wanted = workbook.sheetRelation;
  if (problem.empty()) problem = ReadXmlPart(zip, "xl/_rels/workbook.xml.rels", relations);
  if (problem.empty() && relations.target.empty()) problem = "the workbook names no sheet";
  SharedTexts shared;
  // The shared texts and the styles may both be absent, which is no problem: the lookups then find
  // empty lists.
  if (problem.empty() && zip.Has("xl/sharedStrings.xml"))
    problem = ReadXmlPart(zip, "xl/sharedStrings.xml", shared);
  CellFormats formats;
  if (problem.empty() && zip.Has("xl/styles.xml"))
    problem = ReadXmlPart(zip, "xl/styles.xml", formats);
  if (problem.empty()) {
    const std::string sheet = PartName(relations.target);
    SheetRows rows(table, shared, formats, workbook.from1904);
    // When the table stops the parse through Done(), this comes back empty, so the table's own
    // failure is not replaced below.
    problem = ReadXmlPart(zip, sheet.c_str(), rows);
  }
  if (!problem.empty()) table.Fail(0, problem);
  return table.Take();
}
