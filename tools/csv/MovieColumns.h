#pragma once
// The CSV columns of a movie: one per field, in card order, under names a
// spreadsheet formula can use.

#include <array>
#include <string_view>

#include "catalogue/MovieFields.h"
#include "catalogue/MovieRec.h"

inline constexpr std::array<std::string_view, FieldCount> ColumnNames = {
    "Name", "Type", "Tape", "Comment", "Star1", "Star2", "Star3", "Rating", "RunTime"};

// The field a column heading names, capitals and small letters alike; -1
// when it names none.
int ColumnField(std::string_view heading);

// Calls use(text) with field 0..8 of a movie as its Text<Max>, for what
// needs the maximum or the stored length byte.
template <typename Use>
void WithField(MovieRec& m, int field, Use&& use) {
  switch (field) {
    case 0:
      use(m.Name);
      break;
    case 1:
      use(m.Type);
      break;
    case 2:
      use(m.Tape);
      break;
    case 3:
      use(m.Comment);
      break;
    case 4:
      use(m.Star1);
      break;
    case 5:
      use(m.Star2);
      break;
    case 6:
      use(m.Star3);
      break;
    case 7:
      use(m.Rating);
      break;
    default:
      use(m.RunTime);
      break;
  }
}
