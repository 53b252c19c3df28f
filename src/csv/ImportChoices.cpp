/*
 * Splits a --map value at its commas and each pair at its first equals sign, so a heading given
 * here can hold neither. Pairs read before a faulty one have already been added to choices.
 */
#include "csv/ImportChoices.h"

#include "csv/MovieColumns.h"

std::string ReadColumnMap(std::string_view map, ImportChoices& choices) {
  while (!map.empty()) {
    const std::size_t comma = map.find(',');
    const std::string_view pair = map.substr(0, comma);
    // The rest after a final comma is empty and ends the loop, so "A=Name," is one pair.
    map = comma == std::string_view::npos ? std::string_view() : map.substr(comma + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos || equals == 0)
      return "--map takes HEADING=COLUMN pairs split by commas, not \"" + std::string(pair) + "\"";
    const std::string_view column = pair.substr(equals + 1);
    const int field = ColumnField(column);
    if (field < 0)
      return "--map: no column is called \"" + std::string(column) + "\"; the columns are " +
             KnownColumns();
    choices.renamed.emplace_back(std::string(pair.substr(0, equals)), field);
  }
  return {};
}
