#pragma once
// How a cell looks on this terminal: its code page 437 glyph where the
// locale can show it in one column, else the terminal's line-drawing set or
// close ASCII; its PC colours as the terminal's colours, as bold and
// reverse where the terminal has fewer, and as bold, reverse and underline
// where the user wants none.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "screen/Grid.h"
#include "terminal/TerminalCapabilities.h"

// The terminal's attributes: its colour numbers (-1 for its own colour),
// bold, reverse and underline.
struct Pen {
  std::int8_t fg = -1, bg = -1;
  bool bold = false, reverse = false, underline = false;
  bool operator==(const Pen&) const = default;
};

struct Glyph {
  std::string bytes;         // in the locale's encoding, or the line-drawing character
  bool lineDrawing = false;  // shown in the line-drawing set
  bool operator==(const Glyph&) const = default;
};

// A cell as the terminal shows it, its glyph named by the first byte that
// has it. A blank keeps its foreground: the terminal keeps it too.
struct Look {
  std::uint8_t glyph = ' ';
  Pen pen;
  bool Blank() const { return glyph == ' ' && !pen.reverse && !pen.underline; }
  bool operator==(const Look&) const = default;
};

class TerminalLooks {
 public:
  // The bytes of a character in the locale, where it shows in one column.
  using Encoder = std::function<std::optional<std::string>(char32_t)>;
  // The process's locale.
  static Encoder LocaleEncoder();

  TerminalLooks(const TerminalCapabilities& capabilities, const Encoder& encode);

  Look Of(Cell cell) const {
    const AttrLook& a = pens_[cell.attr];
    return {a.hidden ? std::uint8_t{' '} : first_[cell.ch], a.pen};
  }
  const Glyph& GlyphOf(std::uint8_t glyph) const { return glyphs_[glyph]; }

 private:
  struct AttrLook {
    Pen pen;
    bool hidden;  // the glyph in its own background colour
  };
  static Pen PenOf(std::uint8_t attr, TerminalCapabilities::Colours colours);

  std::array<Glyph, 256> glyphs_{};
  std::array<std::uint8_t, 256> first_{};  // the first byte with the same glyph
  std::array<AttrLook, 256> pens_{};
};
