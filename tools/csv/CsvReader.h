#pragma once
// CSV after RFC 4180, as spreadsheets write it: fields split by commas,
// quoted when they hold a comma, a quote ("" inside quotes) or a line end;
// records end in CRLF or LF. A UTF-8 byte order mark at the start is
// skipped, and an empty line holds no record.

#include <string>
#include <string_view>
#include <vector>

struct CsvField {
  std::string text;
  int line;  // where the field begins, from 1
};
using CsvRecord = std::vector<CsvField>;

struct CsvTable {
  std::vector<CsvRecord> records;
  // What makes the text no CSV, at problemLine; the records are then the
  // ones before it.
  std::string problem;
  int problemLine = 0;
};

CsvTable ReadCsv(std::string_view text);
