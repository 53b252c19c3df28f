/*
 * Gathers a table in a fixed order of calls: Cell opens a cell, Append adds text to it, EndRow
 * moves the row into the table, and Take hands the table over. Each bound is tested before
 * anything is stored. The first problem stays in the table and makes later calls return false, so
 * a reader can stop at the first false.
 */
#include "csv/TableBuilder.h"

#include <algorithm>

#include "catalogue/Catalogue.h"
#include "catalogue/MovieFields.h"
#include "catalogue/MovieRec.h"
#include "csv/MovieColumns.h"

namespace {

// Every character of code page 437 is at most three bytes of UTF-8.
constexpr std::size_t Utf8BytesPerCharacter = 3;
// A row of a classic sheet ends at column IV.
constexpr std::size_t SheetColumns = 256;

std::size_t LongestField() {
  std::size_t longest = 0;
  for (int f = 0; f < FieldCount; ++f) longest = std::max(longest, ColumnLength(f));
  return longest;
}

}  // namespace

TableBounds CatalogueBounds(bool forSpreadsheet) {
  return {LongestField() * Utf8BytesPerCharacter + (forSpreadsheet ? 1 : 0), MaxMovies,
          SheetColumns};
}

bool TableBuilder::FieldTooLong(int line) {
  return Fail(line, "a field longer than any a movie has (" + std::to_string(LongestField()) +
                        " characters)");
}

bool TableBuilder::Cell(std::size_t column, int line) {
  if (Failed()) return false;
  // The cells so far fill columns 0 to size - 1, so a lower column would reopen one already begun.
  if (column < row_.size()) return Fail(line, "a cell out of order");
  if (column >= bounds_.columns)
    return Fail(line, "more than the " + std::to_string(bounds_.columns) + " columns of a sheet");
  while (row_.size() <= column) row_.push_back({{}, line});
  // The skipped columns have been filled by now: column 3 after column 0 adds three cells. The
  // count of bytes starts again for the new one.
  fieldBytes_ = 0;
  return true;
}

bool TableBuilder::Append(std::string_view text) {
  if (Failed()) return false;
  // A cell's text may come in several pieces, so the bound is held against their sum, including
  // bytes that are not kept below. Cell must have been called first, as row_.back() needs a cell.
  fieldBytes_ += text.size();
  if (fieldBytes_ > bounds_.fieldBytes) return FieldTooLong(row_.back().line);
  // Of a field past the header's only its first byte is kept, to tell it
  // holds something: its row is refused anyway.
  const bool pastHeader = !table_.records.empty() && row_.size() > table_.records.front().size();
  std::string& field = row_.back().text;
  field += pastHeader ? text.substr(0, field.empty() ? 1 : 0) : text;
  return true;
}

bool TableBuilder::EndRow() {
  if (Failed()) return false;
  CsvRecord row = std::move(row_);
  row_.clear();
  if (rows_ == Rows::Sheet) {
    while (!row.empty() && row.back().text.empty()) row.pop_back();
    if (row.empty()) return true;
  }
  // The table also holds the header: with a bound of 3 rows, the header and three movies make 4
  // records, and the fourth movie is refused.
  if (table_.records.size() > bounds_.rows)
    return Fail(row.front().line,
                "more than the " + std::to_string(bounds_.rows) + " movies a catalogue holds");
  table_.records.push_back(std::move(row));
  return true;
}

bool TableBuilder::Fail(int line, std::string problem) {
  // Only the first problem is kept. Its text must not be empty, since Failed tells a stopped read
  // by it.
  if (!Failed()) {
    table_.problem = std::move(problem);
    table_.problemLine = line;
  }
  return false;
}

CsvTable TableBuilder::Take() { return std::move(table_); }
