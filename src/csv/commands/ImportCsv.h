#pragma once
// A table from a spreadsheet or another program into a catalogue, as a
// pipeline: the table source, the columns as chosen, the movies and what
// is wrong with them, then a new pair, a replaced one or a merge, and the
// program's own save.

#include <ostream>
#include <string>

#include "base/Settings.h"
#include "csv/ImportChoices.h"

struct ImportRequest {
  std::string file;
  std::string folder;           // "" for the current one; made when missing
  bool replace = false;         // an existing pair is replaced
  bool merge = false;           // an existing pair is added to
  bool dryRun = false;          // everything but the writing
  bool forSpreadsheet = false;  // the ' of export --for-spreadsheet taken off
  char delimiter = '\0';        // of a CSV; '\0': found from its header line
  std::string encoding;         // of a CSV, an iconv name; empty: UTF-8 (UTF-16 by its mark)
  ImportChoices choices = {};
  int keptCopies = DefaultKeptCopies;  // of the pair an import replaces
};

// Writes nothing and names every problem when the table is no catalogue or
// the result would not fit. Returns the exit status.
int ImportTable(const ImportRequest& request, std::ostream& out, std::ostream& err);
