#pragma once
// The 16 PC text colours by number; a cell attribute is bg * 16 + fg.

#include <cstdint>

// clang-format off
enum Colour : std::uint8_t {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
  LightGrey = 7, DarkGrey = 8, LightBlue = 9, LightGreen = 10,
  LightCyan = 11, LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15,
};
// clang-format on

constexpr std::uint8_t Attr(int fg, int bg) {
  return static_cast<std::uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
}
