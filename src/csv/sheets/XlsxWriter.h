#pragma once
// A sheet as an XLSX workbook (Office Open XML): every cell a text cell,
// new cells typed in later too, the header row bold and frozen.

#include <string>

#include "csv/sheets/CatalogueSheet.h"

// The workbook's bytes, made in a scratch file in scratchFolder; throws
// std::runtime_error when it cannot be made.
std::string XlsxWorkbook(const Sheet& sheet, const std::string& scratchFolder);
