/*
 * Reads the stored pair into a ProgramState, builds the whole CSV text in memory and only then
 * emits it, so a catalogue that cannot be read leaves out untouched.
 */
#include "csv/ExportCsv.h"

#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/MovieFields.h"
#include "csv/Cp437Text.h"
#include "csv/CsvWriter.h"
#include "csv/MovieColumns.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

std::string CatalogueCsv(const ProgramState& s) {
  std::string csv = CsvLine({ColumnNames.begin(), ColumnNames.end()});
  // One row buffer serves every slot; the inner loop overwrites all FieldCount entries each time.
  std::vector<std::string> fields(FieldCount);
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    for (int f = 0; f < FieldCount; ++f) fields[f] = Cp437ToUtf8(FieldText(s.Movies[slot], f));
    csv += CsvLine(fields);
  }
  return csv;
}

int ExportCsv(const std::string& folder, std::ostream& out, std::ostream& err) {
  ProgramState s;
  if (const std::string problem = ReadStoredCatalogue(folder, s); !problem.empty()) {
    err << ToolName << ": " << problem << "\n";
    return StatusProblem;
  }
  return Emit(out, err, CatalogueCsv(s));
}
