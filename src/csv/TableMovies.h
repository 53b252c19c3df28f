#pragma once
// The movies of a table read from another program: the header row names
// the columns, each row below is one movie. The table is what a reader of
// the file gives (CsvTable today), whatever the file's kind.

#include <vector>

#include "catalogue/MovieRec.h"
#include "csv/CsvReader.h"
#include "csv/ImportChoices.h"
#include "csv/ImportProblem.h"

struct TableMovie {
  MovieRec movie;  // its lengths set, its spare bytes zero
  int line;        // where its row begins
};

struct TableMovies {
  std::vector<TableMovie> movies;  // in the table's order, at most MaxMovies
  // What makes the table no catalogue: with any, nothing is to be written.
  std::vector<ImportProblem> problems;
  std::vector<ImportProblem> cuts;  // the values --cut shortened
};

// Columns go by their heading, renamed and skipped as chosen; a column
// missing from the table, and a field missing from a row shorter than the
// header, is empty. Every problem is named, not only the first.
TableMovies MoviesFromTable(const CsvTable& table, const ImportChoices& choices);
