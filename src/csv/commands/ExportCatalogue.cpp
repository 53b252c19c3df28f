/*
 * Reads a stored catalogue, lays it out as one sheet and turns the sheet into bytes of the asked
 * format. The bytes are made whole in memory before WriteOutput gets them, so a catalogue that
 * cannot be read or formatted never reaches the target. Such failures are told on err and end in
 * StatusProblem; otherwise the exit status is WriteOutput's.
 */
#include "csv/commands/ExportCatalogue.h"

#include <stdexcept>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueFiles.h"
#include "csv/CsvWriter.h"
#include "csv/FileErrors.h"
#include "csv/SpreadsheetQuote.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolStatus.h"
#include "csv/sheets/CatalogueSheet.h"
#include "csv/sheets/OdsWriter.h"
#include "csv/sheets/XlsxWriter.h"

namespace {

std::string CsvOf(const Sheet& sheet, bool forSpreadsheet) {
  std::string csv;
  // Each row is a copy, so quoting its fields leaves the const sheet alone.
  for (SheetRow row : sheet.rows) {
    if (forSpreadsheet)
      for (std::string& field : row) field = QuotedForSpreadsheet(field);
    csv += CsvLine(row);
  }
  return csv;
}

std::string Formatted(const Catalogue& s, const ExportRequest& request) {
  const Sheet sheet = CatalogueSheet(s);
  switch (request.format) {
    case SheetFormat::Xlsx: return XlsxWorkbook(sheet, request.scratchFolder);
    case SheetFormat::Ods: return OdsDocument(sheet);
    // Csv lands here, the one format for which forSpreadsheet is looked at.
    default: return CsvOf(sheet, request.forSpreadsheet);
  }
}

}  // namespace

int ExportCatalogue(const std::string& folder, const ExportRequest& request, std::ostream& out,
                    std::ostream& err) {
  Catalogue s;
  if (const std::string problem = ReadStoredCatalogue(folder, s); !problem.empty()) {
    err << ToolName << ": " << problem << "\n";
    return StatusProblem;
  }
  std::string bytes;
  try {
    bytes = Formatted(s, request);
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  } catch (const std::runtime_error& e) {
    err << ToolName << ": " << e.what() << "\n";
    return StatusProblem;
  }
  return WriteOutput(request.target, bytes, out, err);
}
