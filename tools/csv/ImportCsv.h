#pragma once
// A new catalogue made from CSV: from a spreadsheet, or moved in from
// another catalogue.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ProgramState.h"

struct ImportProblem {
  int line;          // of the CSV text, from 1
  std::string what;  // "Comment: 19 characters, at most 18 fit"
  bool operator==(const ImportProblem&) const = default;
};

// Puts the movies of a CSV text with a header row into slots 1..MovieCount
// of an allocated table, in the program's name order. Columns go by their
// heading; a missing column leaves its field empty. The table means nothing
// when a problem is returned.
std::vector<ImportProblem> MoviesFromCsv(std::string_view csv, ProgramState& s);

// Makes the pair in folder ("" for the current one) from a CSV file with
// the program's own save, or writes nothing and names every problem. An
// existing pair is replaced only when asked. Returns the exit status.
int ImportCsv(const std::string& csvFile, const std::string& folder, bool replace,
              std::ostream& out, std::ostream& err);
