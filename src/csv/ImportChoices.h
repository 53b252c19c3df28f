#pragma once
// What the command line asks of an import beyond the file: headings of
// another program's CSV renamed or skipped, and values too long shortened.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ImportChoices {
  // --map "Title=Name,Medium=Type": a heading of the file, the field it is.
  std::vector<std::pair<std::string, int>> renamed;
  std::vector<std::string> ignored;  // --ignore HEADING, once for each
  bool cut = false;                  // --cut: shorten instead of refusing
};

// Adds the pairs of a --map value to choices; the problem when it is not a
// list of HEADING=COLUMN naming columns the catalogue has, else empty.
std::string ReadColumnMap(std::string_view map, ImportChoices& choices);
