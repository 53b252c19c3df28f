#pragma once
// The 80 x 25 text screen: a character byte (code page 437) and an
// attribute per cell, and one hardware cursor.

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/Spot.h"

inline constexpr int ScreenCols = 80;
inline constexpr int ScreenRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

struct Grid {
  std::array<Cell, ScreenCols * ScreenRows> cells{};
  OneBasedSpot cursor;  // 1..25, 1..80
  CursorShape cursorShape = CursorShape::Underline;

  static bool Inside(OneBasedSpot spot) {
    return spot.col >= 1 && spot.col <= ScreenCols && spot.row >= 1 && spot.row <= ScreenRows;
  }
  // Where a spot inside the screen lies in cells.
  static std::size_t IndexOf(OneBasedSpot spot) {
    return static_cast<std::size_t>((spot.row - 1) * ScreenCols + (spot.col - 1));
  }
  Cell& at(OneBasedSpot spot) { return cells[IndexOf(spot)]; }
  const Cell& at(OneBasedSpot spot) const { return cells[IndexOf(spot)]; }
  bool operator==(const Grid&) const = default;
};
