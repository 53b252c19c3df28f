#pragma once
// Two catalogues compared movie by movie, as diff compares two files.

#include <ostream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

// One line for each movie added in b, removed from a, or changed (field by
// field), in name order. Identical movies pair up first, whatever their
// slots; then movies of one name pair up in slot order.
std::vector<std::string> CompareCatalogues(const Catalogue& a, const Catalogue& b);

// Compares the catalogues two operands name (a folder or @N of folder).
// Returns 0 when they hold the same movies, 1 when not, 2 on trouble, as
// diff does.
int DiffCommand(const std::string& folder, const std::string& a, const std::string& b,
                std::ostream& out, std::ostream& err);
