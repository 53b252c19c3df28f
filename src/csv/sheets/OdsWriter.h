#pragma once
// A sheet as an OpenDocument spreadsheet (.ods): every cell a text cell,
// new cells typed in later too, the header row bold and frozen.

#include <string>

#include "csv/sheets/CatalogueSheet.h"

// The document's bytes; throws std::runtime_error when it cannot be made.
std::string OdsDocument(const Sheet& sheet);
