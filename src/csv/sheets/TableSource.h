#pragma once
// Where an import's table comes from: a file another program wrote, told
// apart by what it holds, not by its name: an XLSX workbook, an ODS
// spreadsheet, or else CSV. Read as a stream within the bounds of a
// catalogue, into a header row and the rows below it, each cell with its
// line (a sheet's row).

#include <string>

#include "csv/CsvReader.h"

// Reads the file, a regular one, or standard input for "-". False, with
// why, when it cannot be read or is no sheet at all; a text that is no CSV
// is the table's own problem. forSpreadsheet takes off the ' that export
// --for-spreadsheet puts before a field.
bool ReadTableFile(const std::string& name, bool forSpreadsheet, CsvTable& table, std::string& why);
