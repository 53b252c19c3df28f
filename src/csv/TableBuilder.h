#pragma once
// Rows of a file being read, gathered cell by cell within fixed bounds, so
// that no file, however large or hostile, takes more memory than a full
// catalogue's worth: a field longer than any a movie has, a row past the
// most a catalogue holds or a column past the last a sheet may use stops
// the read at once.

#include <cstddef>
#include <string>
#include <string_view>

#include "csv/CsvReader.h"

struct TableBounds {
  std::size_t fieldBytes;  // the longest field, as UTF-8
  std::size_t rows;        // after the header
  std::size_t columns;
};

// The bounds of a catalogue's file; a field may carry the ' of
// --for-spreadsheet besides.
TableBounds CatalogueBounds(bool forSpreadsheet);

class TableBuilder {
 public:
  // A sheet's rows: one without text is skipped, and so are the empty
  // cells at the end of a row, which a sheet need not store. A CSV row is
  // as it stands.
  enum class Rows { Csv, Sheet };
  TableBuilder(const TableBounds& bounds, Rows rows) : bounds_(bounds), rows_(rows) {}

  // Begins the cell in column (from 0, after the cells so far) of the row
  // that begins at line; the columns skipped are empty. False once the
  // read is to stop.
  bool Cell(std::size_t column, int line);
  bool Append(std::string_view text);
  bool EndRow();
  // Stops the read with what is wrong at line.
  bool Fail(int line, std::string problem);
  // Stops it for a field at line that is longer than fits the bounds, for
  // a reader that gathers a cell's text before it hands it over.
  bool FieldTooLong(int line);
  const TableBounds& Bounds() const { return bounds_; }
  bool Failed() const { return !table_.problem.empty(); }
  CsvTable Take();

 private:
  TableBounds bounds_;
  Rows rows_;
  CsvRecord row_;
  std::size_t fieldBytes_ = 0;
  CsvTable table_;
};
