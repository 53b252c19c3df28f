/*
 * Lays the catalogue out as a header row and one row a movie, its texts turned from code page 437
 * into UTF-8. A column's length is never less than its heading's.
 */
#include "csv/sheets/CatalogueSheet.h"

#include <algorithm>

#include "catalogue/MovieFields.h"
#include "csv/Cp437Text.h"
#include "csv/MovieColumns.h"

Sheet CatalogueSheet(const Catalogue& s) {
  Sheet sheet;
  sheet.rows.emplace_back(ColumnNames.begin(), ColumnNames.end());
  for (int f = 0; f < FieldCount; ++f)
    sheet.lengths.push_back(std::max(ColumnLength(f), ColumnNames[f].size()));
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    SheetRow& row = sheet.rows.emplace_back();
    for (int f = 0; f < FieldCount; ++f) row.push_back(Cp437ToUtf8(FieldText(s.Movies[slot], f)));
  }
  return sheet;
}
