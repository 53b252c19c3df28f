/*
 * Ties field numbers to column headings and to the texts shown in messages; a field's number is
 * its index in ColumnNames, so both must keep one order.
 */
#include "csv/MovieColumns.h"

#include "base/TextHelpers.h"
#include "csv/Cp437Text.h"

bool SameHeading(std::string_view a, std::string_view b) { return UpperText(a) == UpperText(b); }

int ColumnField(std::string_view heading) {
  for (int field = 0; field < FieldCount; ++field)
    if (SameHeading(ColumnNames[field], heading)) return field;
  return -1;
}

std::string KnownColumns() {
  std::string all;
  for (const std::string_view name : ColumnNames)
    all += (all.empty() ? "" : ",") + std::string(name);
  return all;
}

std::string ShownMovie(const MovieRec& m) {
  return "\"" + Cp437ToUtf8(m.Name.view()) + "\" (" +
         (m.Tape.empty() ? std::string("no tape") : "tape " + Cp437ToUtf8(m.Tape.view())) + ")";
}

std::size_t ColumnLength(int field) {
  MovieRec m;
  std::size_t length = 0;
  // The empty record only lets WithField pick the field's type, whose MaxLength is the answer.
  WithField(m, field, [&](const auto& text) { length = text.MaxLength; });
  return length;
}
