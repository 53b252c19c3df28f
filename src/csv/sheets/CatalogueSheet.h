#pragma once
// The stored movies as one sheet of texts, whatever file they go out in.

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

using SheetRow = std::vector<std::string>;

struct Sheet {
  std::vector<SheetRow> rows;        // the header row, then slots 1..MovieCount, in UTF-8
  std::vector<std::size_t> lengths;  // each column's longest text, in characters
};

Sheet CatalogueSheet(const Catalogue& s);
