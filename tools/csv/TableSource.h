#pragma once
// Where an import's table comes from: a file another program wrote, read
// whole into a header row and the rows below it, each cell with its line.

#include <string>

#include "csv/CsvReader.h"

// Reads the file (a pipe too) as CSV. False, with why, when it cannot be
// read; a text that is no CSV is the table's own problem.
bool ReadTableFile(const std::string& name, CsvTable& table, std::string& why);
