#pragma once
// A new catalogue made from a sheet, an XLSX, ODS or CSV file: from a
// spreadsheet, or moved in from another catalogue.

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/ProgramState.h"
#include "csv/CsvReader.h"

struct ImportProblem {
  int line;          // of the CSV text or the sheet's row, from 1; 0 for the whole file
  std::string what;  // "Comment: 19 characters, at most 18 fit"
  bool operator==(const ImportProblem&) const = default;
};

// Puts the movies of rows under a header row into slots 1..MovieCount of
// an allocated table, in the program's name order. Columns go by their
// heading; a missing column leaves its field empty. The table means nothing
// when a problem is returned.
std::vector<ImportProblem> MoviesFromTable(const CsvTable& table, ProgramState& s);

// Makes the pair in folder ("" for the current one) from a file with
// the program's own save, or writes nothing and names every problem. An
// existing pair is replaced only when asked. Returns the exit status.
int ImportCsv(const std::string& file, const std::string& folder, bool replace,
              bool forSpreadsheet, std::ostream& out, std::ostream& err);
