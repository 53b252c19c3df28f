#pragma once
// The nine fields of a movie in card order, with the labels the card, the
// update menu and the printed sheet show them under. WithField is the one
// place that maps a field's number to its member.

#include <array>
#include <string_view>

#include "catalogue/MovieRec.h"
#include "catalogue/Text.h"

inline constexpr int FieldCount = 9;

// Field numbers in card order; they index FieldLabels and WithField.
namespace Field {
enum Number : int { Name, Type, Tape, Comment, Star1, Star2, Star3, Rating, RunTime };
}

inline constexpr std::array<std::string_view, FieldCount> FieldLabels = {
    "Name", "Type", "Tape", "Comment", "Star #1", "Star #2", "Star #3", "Rating", "Run Time"};

// Returns use(text) with field 0..8 of a movie as the Text<Max> it is, for
// what needs its maximum or its stored length byte.
template <typename Movie, typename Use>
auto WithField(Movie& m, int field, Use&& use) {
  switch (field) {
    case Field::Name: return use(m.Name);
    case Field::Type: return use(m.Type);
    case Field::Tape: return use(m.Tape);
    case Field::Comment: return use(m.Comment);
    case Field::Star1: return use(m.Star1);
    case Field::Star2: return use(m.Star2);
    case Field::Star3: return use(m.Star3);
    case Field::Rating: return use(m.Rating);
    default: return use(m.RunTime);
  }
}

inline std::string_view FieldText(const MovieRec& m, int field) {
  return WithField(m, field, [](const auto& t) { return t.view(); });
}

inline TextRef FieldRef(MovieRec& m, int field) {
  return WithField(m, field, [](auto& t) { return TextRef(t); });
}

// Sets the nine length bytes to 0 and touches no other byte.
inline void ClearLengths(MovieRec& m) {
  for (int field = 0; field < FieldCount; ++field) WithField(m, field, [](auto& t) { t.clear(); });
}
