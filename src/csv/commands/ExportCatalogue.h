#pragma once
// The stored movies out to a spreadsheet or another program: CSV, XLSX or
// ODS.

#include <ostream>
#include <string>

#include "csv/OutputFile.h"

enum class SheetFormat { Csv, Xlsx, Ods };

struct ExportRequest {
  SheetFormat format = SheetFormat::Csv;
  bool forSpreadsheet = false;  // CSV only
  OutputTarget target;
  std::string scratchFolder = "/tmp";  // where an XLSX workbook is made first
};

// Reads the pair in folder ("" for the current one) without changing it
// and writes the movies as asked: the header row, then slots
// 1..MovieCount in slot order, in UTF-8. Returns the exit status.
int ExportCatalogue(const std::string& folder, const ExportRequest& request, std::ostream& out,
                    std::ostream& err);
