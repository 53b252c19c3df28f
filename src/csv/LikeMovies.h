#pragma once
// Likely duplicates: movies whose names are the same once a leading
// article, the blanks and the case of a to z no longer count.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"

// The name as likeness compares it: "The Thing", "Thing, The" and
// "thing" all give "THING". A name that is an article alone keeps it.
std::string LikenessKey(std::string_view name);

struct LikeMovie {
  int slot;
  int of;         // the earlier slot it is like
  bool sameTape;  // a duplicate on the same tape, else a copy on another
};

// Each movie like an earlier one, grouped by name as the first of each
// group comes: on the same tape it is like the first there, else like the
// group's first.
std::vector<LikeMovie> FindLikeMovies(const Catalogue& s);

// `5 "ALIEN" (tape 12) duplicates 1 "Alien" (tape 12)`
std::string DescribeLike(const Catalogue& s, const LikeMovie& like);

// Lists the likely duplicates of the catalogue in folder. Returns the exit
// status.
int DupesCommand(const std::string& folder, std::ostream& out, std::ostream& err);
