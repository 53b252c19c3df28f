#pragma once
// The order every listing, search and report shows the catalogue in.

#include <cstdint>

#include "catalogue/Catalogue.h"

// The name order: names compared as unsigned bytes, a name that begins
// another first.
bool NameBefore(const Text<40>& a, const Text<40>& b);

// Puts slots 1..n into name order: names compared as unsigned bytes, a name
// that begins another first, equal names kept in the order they had. Whole
// records move, spare bytes included; no other slot and no state variable
// changes.
void SortByName(Catalogue& s, std::int16_t n);
