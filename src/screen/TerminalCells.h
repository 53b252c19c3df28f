#pragma once
// How a cell looks on this terminal: its code page 437 glyph where the
// locale can show it, else the terminal's line-drawing set or close ASCII;
// its PC colours as the terminal's colours, as bold and reverse where the
// terminal has fewer.

#include <curses.h>

#include <array>

#include "screen/Grid.h"

class TerminalCells {
 public:
  // After the terminal is set up: chooses glyphs and makes colour pairs.
  void Setup();
  cchar_t Look(Cell cell) const;

 private:
  enum class Colours { Sixteen, EightAndBold, None };
  struct Glyph {
    wchar_t ch;
    attr_t attrs;  // the alternate character set for a line-drawing glyph
  };
  void SetupGlyphs();
  void SetupColours();

  std::array<Glyph, 256> glyphs_{};
  Colours colours_ = Colours::None;
};
