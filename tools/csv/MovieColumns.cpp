#include "csv/MovieColumns.h"

#include <string>

#include "screen/Toolkit.h"

int ColumnField(std::string_view heading) {
  const std::string wanted = UpperText(heading);
  for (int field = 0; field < FieldCount; ++field)
    if (UpperText(ColumnNames[field]) == wanted) return field;
  return -1;
}
