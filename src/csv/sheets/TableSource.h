#pragma once
// Where an import's table comes from: a file another program wrote, told
// apart by what it holds, not by its name: an XLSX workbook, an ODS
// spreadsheet, or else CSV, in any character set iconv knows. Read as a
// stream within the bounds of a catalogue, into a header row and the rows
// below it, each cell with its line (a sheet's row).

#include <string>

#include "csv/CsvReader.h"

// How a CSV is written, where it is not as export writes it.
struct CsvForm {
  char delimiter = '\0';  // '\0': the one its header line is split by
  std::string encoding;   // an iconv name; empty: UTF-8, or UTF-16 by its mark
};

// Reads the file, a regular one, or standard input for "-". False, with
// why, when it cannot be read or is no sheet at all; a text that is no CSV
// is the table's own problem.
// forSpreadsheet takes off the ' that export --for-spreadsheet puts before
// a field.
bool ReadTableFile(const std::string& name, bool forSpreadsheet, CsvTable& table, std::string& why,
                   const CsvForm& form = {});
