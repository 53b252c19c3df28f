#pragma once
// Screens are tables of windows and texts; these draw one row of a table.

#include <span>
#include <string_view>

#include "screen/Toolkit.h"

struct WindowSpec {
  int left, top, right, bottom, fg, bg, style;
};

struct TextSpec {
  int col, row, fg, bg;
  std::string_view text;
};

inline void OpenWindow(Toolkit& tk, const WindowSpec& w) {
  tk.OpenWindow(w.left, w.top, w.right, w.bottom, w.fg, w.bg, w.style);
}

inline void WriteAll(Toolkit& tk, std::span<const TextSpec> texts) {
  for (const TextSpec& t : texts) tk.WriteAt(t.col, t.row, t.fg, t.bg, t.text);
}
