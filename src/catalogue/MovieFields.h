#pragma once
// The nine fields of a movie in card order, with the labels the card, the
// update menu and the printed sheet show them under.

#include <array>
#include <string_view>

#include "catalogue/MovieRec.h"

inline constexpr int FieldCount = 9;

inline constexpr std::array<std::string_view, FieldCount> FieldLabels = {
    "Name", "Type", "Tape", "Comment", "Star #1", "Star #2", "Star #3", "Rating", "Run Time"};

// Calls use(text) with field 0..8 of a movie, in card order, as the
// Text<Max> it is, for what needs its maximum or its stored length byte.
template <typename Movie, typename Use>
void WithField(Movie& m, int field, Use&& use) {
  switch (field) {
    case 0: use(m.Name); return;
    case 1: use(m.Type); return;
    case 2: use(m.Tape); return;
    case 3: use(m.Comment); return;
    case 4: use(m.Star1); return;
    case 5: use(m.Star2); return;
    case 6: use(m.Star3); return;
    case 7: use(m.Rating); return;
    default: use(m.RunTime); return;
  }
}

// The text of field 0..8 of a movie, in card order.
inline std::string_view FieldText(const MovieRec& m, int field) {
  std::string_view text;
  WithField(m, field, [&](const auto& t) { text = t.view(); });
  return text;
}
