#pragma once
// The rows of a file to import, told apart by what it holds, not by its
// name: an XLSX workbook, an ODS spreadsheet, or else CSV.

#include <string>

#include "csv/CsvReader.h"

// From a file or a pipe, within the bounds of a catalogue; a problem at
// line 0 is one of the file as a whole. forSpreadsheet takes off the ' that
// export --for-spreadsheet puts before a field.
CsvTable ReadTable(const std::string& path, bool forSpreadsheet);
