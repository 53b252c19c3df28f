#include "csv/ExportCsv.h"

#include <vector>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/MovieFields.h"
#include "csv/Cp437Text.h"
#include "csv/CsvWriter.h"
#include "csv/FileErrors.h"
#include "csv/MovieColumns.h"
#include "csv/ToolStatus.h"

std::string CatalogueCsv(const ProgramState& s) {
  std::string csv = CsvLine({ColumnNames.begin(), ColumnNames.end()});
  std::vector<std::string> fields(FieldCount);
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    for (int f = 0; f < FieldCount; ++f) fields[f] = Cp437ToUtf8(FieldText(s.Movies[slot], f));
    csv += CsvLine(fields);
  }
  return csv;
}

int ExportCsv(const std::string& folder, std::ostream& out, std::ostream& err) {
  ProgramState s;
  try {
    AllocateCatalogue(s);
    ReadCatalogue(s, folder);
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  out << CatalogueCsv(s);
  out.flush();
  if (!out) {
    err << ToolName << ": writing the standard output failed\n";
    return StatusProblem;
  }
  return StatusDone;
}
