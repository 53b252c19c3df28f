#pragma once
// The nine fields of a movie in card order, with the labels the card, the
// update menu and the printed sheet show them under.

#include <array>
#include <string_view>

#include "catalogue/MovieRec.h"

inline constexpr int FieldCount = 9;

inline constexpr std::array<std::string_view, FieldCount> FieldLabels = {
    "Name", "Type", "Tape", "Comment", "Star #1", "Star #2", "Star #3", "Rating", "Run Time"};

// The text of field 0..8 of a movie, in card order.
inline std::string_view FieldText(const MovieRec& m, int field) {
  switch (field) {
    case 0: return m.Name.view();
    case 1: return m.Type.view();
    case 2: return m.Tape.view();
    case 3: return m.Comment.view();
    case 4: return m.Star1.view();
    case 5: return m.Star2.view();
    case 6: return m.Star3.view();
    case 7: return m.Rating.view();
    default: return m.RunTime.view();
  }
}
