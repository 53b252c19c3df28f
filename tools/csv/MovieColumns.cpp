/*
 * Matches a CSV heading to its field number by comparing both in capitals, and looks up a field's
 * maximum length.
 */
#include "csv/MovieColumns.h"

#include <string>

#include "screen/Toolkit.h"

int ColumnField(std::string_view heading) {
  const std::string wanted = UpperText(heading);
  for (int field = 0; field < FieldCount; ++field)
    if (UpperText(ColumnNames[field]) == wanted) return field;
  return -1;
}

std::size_t ColumnLength(int field) {
  // Only the field's MaxLength is read, never the movie's contents.
  MovieRec m;
  std::size_t length = 0;
  WithField(m, field, [&](const auto& text) { length = text.MaxLength; });
  return length;
}
