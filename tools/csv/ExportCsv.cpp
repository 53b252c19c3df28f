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
    // The next start would put this count in place: the pair as it stands
    // is not the catalogue the program would show.
    if (FindStoppedSave(folder) == StoppedSave::CountPending) {
      err << ToolName << ": " << CatalogueFilePath(folder, CountFileName)
          << ".new: a save was stopped before it ended; start cassadex there once to finish it\n";
      return StatusProblem;
    }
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
