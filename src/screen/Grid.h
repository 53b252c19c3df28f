#pragma once
// The 80 x 25 text screen: a character byte (code page 437) and an
// attribute per cell, and one hardware cursor.

#include <array>
#include <cstdint>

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
  int cursorCol = 1;  // 1..80
  int cursorRow = 1;  // 1..25
  CursorShape cursorShape = CursorShape::Underline;

  static bool Inside(int col, int row) {
    return col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows;
  }
  Cell& at(int col, int row) { return cells[(row - 1) * ScreenCols + (col - 1)]; }
  const Cell& at(int col, int row) const { return cells[(row - 1) * ScreenCols + (col - 1)]; }
  bool operator==(const Grid&) const = default;
};
