#pragma once
// CSV after RFC 4180, as spreadsheets write it: fields split by commas (or
// the semicolons or tabs of other programs), quoted when they hold one, a
// quote ("" inside quotes) or a line end;
// records end in CRLF or LF. A UTF-8 byte order mark at the start is
// skipped, and an empty line holds no record.

#include <istream>
#include <string>
#include <vector>

struct CsvField {
  std::string text;
  int line;  // where the field begins, from 1
};
using CsvRecord = std::vector<CsvField>;

// The rows of a file of any format: the header row first.
struct CsvTable {
  std::vector<CsvRecord> records;
  // What makes the text no CSV, at problemLine (0: the file as a whole);
  // the records are then the ones before it.
  std::string problem;
  int problemLine = 0;
};

struct TableBounds;

// Reads as a stream, within the bounds, fields split by delimiter; '\0'
// for the comma, semicolon or tab the header line is split by.
CsvTable ReadCsv(std::istream& in, const TableBounds& bounds, char delimiter = ',');
