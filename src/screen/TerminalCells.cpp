#include "screen/TerminalCells.h"

#include <climits>
#include <cwchar>
#include <string_view>

#include "screen/Cp437.h"

namespace {

// PC colour numbers run blue, green, cyan, red; the terminal's run red,
// green, yellow, blue.
constexpr short AnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Backgrounds that show as reverse video where there is no colour.
constexpr bool LightBackground(int bg) { return bg == 2 || bg == 3 || bg == 6 || bg == 7; }

// In one column, as a cell is: the East Asian locales have the box lines
// and many letters, but two columns wide.
bool LocaleShows(wchar_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, ch, &state) != static_cast<std::size_t>(-1) && wcwidth(ch) == 1;
}

struct Fallback {
  std::string_view bytes;
  chtype glyph;
};

}  // namespace

void TerminalCells::Setup() {
  SetupGlyphs();
  SetupColours();
}

void TerminalCells::SetupGlyphs() {
  // The ACS names only have values once the terminal is set up.
  const Fallback fallbacks[] = {
      {"\xB3\xBA", ACS_VLINE},                  // │║
      {"\xC4\xCD", ACS_HLINE},                  // ─═
      {"\xDA\xC9\xD5\xD6", ACS_ULCORNER},       // ┌╔╒╓
      {"\xBF\xBB\xB8\xB7", ACS_URCORNER},       // ┐╗╕╖
      {"\xC0\xC8\xD4\xD3", ACS_LLCORNER},       // └╚╘╙
      {"\xD9\xBC\xBE\xBD", ACS_LRCORNER},       // ┘╝╛╜
      {"\xC3\xCC\xC6\xC7", ACS_LTEE},           // ├╠╞╟
      {"\xB4\xB9\xB5\xB6", ACS_RTEE},           // ┤╣╡╢
      {"\xC2\xCB\xD1\xD2", ACS_TTEE},           // ┬╦╤╥
      {"\xC1\xCA\xCF\xD0", ACS_BTEE},           // ┴╩╧╨
      {"\xC5\xCE\xD7\xD8", ACS_PLUS},           // ┼╬╫╪
      {"\xB0\xB1\xB2", ACS_CKBOARD},            // ░▒▓
      {"\xDB\xDC\xDD\xDE\xDF\xFE", ACS_BLOCK},  // █▄▌▐▀■
      {"\x07\xF9\xFA", ACS_BULLET},             // •∙·
      {"\x04", ACS_DIAMOND},                    // ♦
      {"\xF8", ACS_DEGREE},                     // °
      {"\xF1", ACS_PLMINUS},                    // ±
      {"\xF2", ACS_GEQUAL},                     // ≥
      {"\xF3", ACS_LEQUAL},                     // ≤
      {"\xE3", ACS_PI},                         // π
      {"\x9C", ACS_STERLING},                   // £
      {"\x18\x1E", ACS_UARROW},                 // ↑▲
      {"\x19\x1F", ACS_DARROW},                 // ↓▼
      {"\x1A\x10", ACS_RARROW},                 // →►
      {"\x1B\x11", ACS_LARROW},                 // ←◄
      {"\xFF", ' '},                            // no-break space
  };
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    glyphs_[b] = {LocaleShows(ch) ? ch : L'?', A_NORMAL};
    if (glyphs_[b].ch == ch) continue;
    for (const Fallback& f : fallbacks)
      if (f.bytes.find(static_cast<char>(b)) != std::string_view::npos)
        glyphs_[b] = {static_cast<wchar_t>(f.glyph & A_CHARTEXT), f.glyph & A_ATTRIBUTES};
  }
}

void TerminalCells::SetupColours() {
  colours_ = Colours::None;
  if (!has_colors() || start_color() != OK) return;
  // No cell is drawn in pair 0, which keeps the terminal's own colours:
  // the reset ncurses makes after each update then costs a few bytes.
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS >= 128) {
    colours_ = Colours::Sixteen;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        if (bg * 16 + fg != 0)
          init_pair(static_cast<short>(bg * 16 + fg), static_cast<short>(AnsiOf[fg & 7] + (fg & 8)),
                    AnsiOf[bg]);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colours_ = Colours::EightAndBold;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (bg * 8 + fg != 0) init_pair(static_cast<short>(bg * 8 + fg), AnsiOf[fg], AnsiOf[bg]);
  }
}

cchar_t TerminalCells::Look(Cell cell) const {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x07;  // the blink bit does not count
  // A glyph in its own background colour cannot be seen: it is drawn as a
  // blank in another colour, so that black on black is not pair 0.
  const bool hidden = fg == bg;
  const Glyph glyph = hidden ? Glyph{L' ', A_NORMAL} : glyphs_[cell.ch];
  const int shownFg = hidden ? bg ^ 7 : fg;
  attr_t attrs = glyph.attrs;
  short pair = 0;
  switch (colours_) {
    case Colours::Sixteen: pair = static_cast<short>(bg * 16 + shownFg); break;
    case Colours::EightAndBold:
      pair = static_cast<short>(bg * 8 + (shownFg & 7));
      if (fg & 8) attrs |= A_BOLD;
      break;
    case Colours::None:
      if (fg & 8) attrs |= A_BOLD;
      if (LightBackground(bg)) attrs |= A_REVERSE;
      break;
  }
  const wchar_t text[2] = {glyph.ch, L'\0'};
  cchar_t look;
  setcchar(&look, text, attrs, pair, nullptr);
  return look;
}
