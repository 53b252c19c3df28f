#pragma once
// A place on a screen, as a row and a column, in two counts with the base
// in the type's name: the PC screen and a mouse report count from 1, a
// terminal's cursor moves from 0. Build one with its fields named,
// {.row = r, .col = c}, so that no call can swap the two.

struct OneBasedSpot {
  int row = 1, col = 1;
  bool operator==(const OneBasedSpot&) const = default;
};

struct ZeroBasedSpot {
  int row = 0, col = 0;
  bool operator==(const ZeroBasedSpot&) const = default;
};

constexpr ZeroBasedSpot ZeroBased(OneBasedSpot spot) {
  return {.row = spot.row - 1, .col = spot.col - 1};
}
