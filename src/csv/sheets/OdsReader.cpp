/*
 * Reads content.xml as a run of XML events and builds a table from the first sheet in it.
 * SheetRows collects a row's cells that hold text while the row is open and hands them to the
 * TableBuilder only at the row's end, as the whole row may be repeated. Empty rows are counted but
 * not handed on, so the line numbers given to the table are the sheet's own. Done reports when the
 * first sheet has ended or the table has failed.
 */
#include "csv/sheets/OdsReader.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "csv/sheets/CellText.h"
#include "csv/sheets/XmlPart.h"

namespace {

// Elements are matched by namespace, not by the prefix a document happens to use for it.
constexpr std::string_view Office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0 ";
constexpr std::string_view Table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0 ";
constexpr std::string_view TextSpace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0 ";

// A repeat count, at least 1 and at most limit.
std::size_t Repeat(const char** a, std::string_view name, std::size_t limit) {
  // A text with no number in it parses as 0 and so counts as 1.
  const unsigned long n = std::strtoul(Value(a, name).c_str(), nullptr, 10);
  return std::clamp<std::size_t>(n, 1, limit);
}

// LibreOffice fills a sheet out to its last row with one repeated empty row.
constexpr std::size_t SheetRowsAtMost = 1 << 24;

struct SheetRows : XmlEvents {
  explicit SheetRows(TableBuilder& rows) : table(rows) {}

  TableBuilder& table;
  int tables = 0;      // open table:table elements
  bool ended = false;  // the first table is read
  long long row = 0;   // rows so far, repeats counted
  std::size_t rowRepeat = 1, column = 0, cellRepeat = 1;
  std::vector<std::pair<std::size_t, std::string>> cells;  // the row's cells with text
  bool inCell = false;
  int paragraphs = 0, inNote = 0;
  std::string text, value;

  // Rows are counted in a long long, as repeats add up fast; the cap makes the number fit an int.
  int Line(long long r) const { return static_cast<int>(std::min<long long>(r, SheetRowsAtMost)); }

  void Start(std::string_view name, const char** a) override {
    if (Is(name, Table, "table")) ++tables;
    // Inside a nested table the count is 2, so its rows and cells do not reset the state of the
    // outer ones.
    if (tables != 1 || ended) return;
    if (Is(name, Table, "table-row")) {
      rowRepeat = Repeat(a, In(Table, "number-rows-repeated"), SheetRowsAtMost);
      column = 0;
      cells.clear();
    } else if (Is(name, Table, "table-cell") || Is(name, Table, "covered-table-cell")) {
      inCell = true;
      // One more than the columns allowed is enough to put a cell with text over the bound,
      // whatever count the file claims, and keeps the sums and loops small.
      cellRepeat = Repeat(a, In(Table, "number-columns-repeated"), table.Bounds().columns + 1);
      paragraphs = 0;
      text.clear();
      // Dates and times are taken from their attribute, as the paragraph holds them in the sheet's
      // own display format. For other types value stays empty and the paragraph's text is used.
      const std::string type = Value(a, In(Office, "value-type"));
      value = type == "date"   ? Value(a, In(Office, "date-value"))
              : type == "time" ? DurationTime(Value(a, In(Office, "time-value")))
                               : "";
    } else if (inCell) {
      CellContent(name, a);
    }
  }

  // What a cell's paragraphs hold but text: blanks, tabs, line breaks.
  void CellContent(std::string_view name, const char** a) {
    // A count, raised here and lowered in End; while it is above 0 nothing is added to the cell's
    // text.
    if (Is(name, Office, "annotation")) ++inNote;
    if (inNote > 0) return;
    if (Is(name, TextSpace, "p") || Is(name, TextSpace, "h")) {
      // Only the second paragraph and later ones start with a line end.
      if (paragraphs++ > 0) Add("\n");
    } else if (Is(name, TextSpace, "s")) {
      // Limited like the columns: one byte over the field's bound already makes Add report it,
      // without building a huge string.
      Add(std::string(Repeat(a, In(TextSpace, "c"), table.Bounds().fieldBytes + 1), ' '));
    } else if (Is(name, TextSpace, "tab")) {
      Add("\t");
    } else if (Is(name, TextSpace, "line-break")) {
      Add("\n");
    }
  }

  void End(std::string_view name) override {
    if (Is(name, Table, "table") && --tables == 0) ended = true;
    if (tables != 1 || ended) return;
    if (Is(name, Office, "annotation")) {
      --inNote;
    } else if (Is(name, Table, "table-cell") || Is(name, Table, "covered-table-cell")) {
      inCell = false;
      const std::string shown = value.empty() ? text : value;
      if (!shown.empty()) {
        // Only a cell with text can be too far right; empty ones merely move the column on. The
        // table is given the first column past its bound, with the line of the row still open.
        if (column + cellRepeat > table.Bounds().columns) {
          table.Cell(table.Bounds().columns, Line(row + 1));
          return;
        }
        // A repeated cell with text is that many cells: at column 3, repeated twice, it fills
        // columns 3 and 4.
        for (std::size_t k = 0; k < cellRepeat; ++k) cells.emplace_back(column + k, shown);
      }
      column += cellRepeat;
    } else if (Is(name, Table, "table-row")) {
      EndRow();
    }
  }

  // A row repeated with text in it is as many rows, up to where the read
  // stops anyway.
  void EndRow() {
    // However many empty rows are repeated, they cost one addition.
    if (cells.empty()) {
      row += static_cast<long long>(rowRepeat);
      return;
    }
    for (std::size_t k = 0; k < rowRepeat && !table.Failed(); ++k) {
      ++row;
      for (const auto& [at, shown] : cells)
        if (table.Cell(at, Line(row))) table.Append(shown);
      table.EndRow();
    }
  }

  void Text(std::string_view piece) override {
    // Text before the cell's first paragraph, such as the blanks that indent the XML, is dropped.
    if (inCell && inNote == 0 && paragraphs > 0) Add(piece);
  }

  void Add(std::string_view piece) {
    text += piece;
    // The open row is counted only at its end, hence the + 1.
    if (text.size() > table.Bounds().fieldBytes) table.FieldTooLong(Line(row + 1));
  }

  bool Done() const override { return ended || table.Failed(); }
};

}  // namespace

CsvTable ReadOds(const ZipReader& zip, const TableBounds& bounds) {
  TableBuilder table(bounds, TableBuilder::Rows::Sheet);
  SheetRows rows(table);
  const std::string problem = ReadXmlPart(zip, "content.xml", rows);
  if (!problem.empty()) table.Fail(0, problem);
  return table.Take();
}
