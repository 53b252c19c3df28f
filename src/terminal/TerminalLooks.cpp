#include "terminal/TerminalLooks.h"

#include <climits>
#include <cwchar>
#include <string_view>

#include "screen/Colours.h"
#include "screen/Cp437.h"

namespace {

// PC colour numbers run blue, green, cyan, red; the terminal's run red,
// green, yellow, blue.
constexpr std::int8_t AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Backgrounds that show as reverse video where there is no colour.
constexpr bool LightBackground(int bg) { return bg == 2 || bg == 3 || bg == 6 || bg == 7; }

// Without colours by the user's wish, the program's own palette decides:
// its text is light cyan on blue, so every window (any other background)
// is reverse video, any other light text bold, and a field (black on light
// grey, inside windows too) underlined alone.
Pen AttributesOf(int fg, int bg) {
  Pen pen;
  if (fg == Black && bg == LightGrey) {
    pen.underline = true;
    return pen;
  }
  pen.reverse = bg != Blue && bg != Black;
  pen.bold = (fg & 8) != 0 && fg != LightCyan;
  return pen;
}

// Where the locale cannot show a glyph: the line-drawing character that
// VT100 names it by, and the ASCII for a terminal without that character.
struct Fallback {
  std::string_view bytes;
  char vt100, ascii;
};

constexpr Fallback Fallbacks[] = {
    {"\xB3\xBA", 'x', '|'},                  // │║
    {"\xC4\xCD", 'q', '-'},                  // ─═
    {"\xDA\xC9\xD5\xD6", 'l', '+'},          // ┌╔╒╓
    {"\xBF\xBB\xB8\xB7", 'k', '+'},          // ┐╗╕╖
    {"\xC0\xC8\xD4\xD3", 'm', '+'},          // └╚╘╙
    {"\xD9\xBC\xBE\xBD", 'j', '+'},          // ┘╝╛╜
    {"\xC3\xCC\xC6\xC7", 't', '+'},          // ├╠╞╟
    {"\xB4\xB9\xB5\xB6", 'u', '+'},          // ┤╣╡╢
    {"\xC2\xCB\xD1\xD2", 'w', '+'},          // ┬╦╤╥
    {"\xC1\xCA\xCF\xD0", 'v', '+'},          // ┴╩╧╨
    {"\xC5\xCE\xD7\xD8", 'n', '+'},          // ┼╬╫╪
    {"\xB0\xB1\xB2", 'a', ':'},              // ░▒▓
    {"\xDB\xDC\xDD\xDE\xDF\xFE", '0', '#'},  // █▄▌▐▀■
    {"\x07\xF9\xFA", '~', 'o'},              // •∙·
    {"\x04", '`', '+'},                      // ♦
    {"\xF8", 'f', '\''},                     // °
    {"\xF1", 'g', '#'},                      // ±
    {"\xF2", 'z', '>'},                      // ≥
    {"\xF3", 'y', '<'},                      // ≤
    {"\xE3", '{', '*'},                      // π
    {"\x9C", '}', 'f'},                      // £
    {"\x18\x1E", '-', '^'},                  // ↑▲
    {"\x19\x1F", '.', 'v'},                  // ↓▼
    {"\x1A\x10", '+', '>'},                  // →►
    {"\x1B\x11", ',', '<'},                  // ←◄
};

// The terminal's character for a VT100 line-drawing name; 0 for none.
char LineDrawingChar(std::string_view pairs, char vt100) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == vt100) return pairs[i + 1];
  return 0;
}

Glyph FallbackGlyph(std::uint8_t byte, std::string_view lineDrawing) {
  if (byte == 0xFF) return {" ", false};  // no-break space
  for (const Fallback& f : Fallbacks) {
    if (f.bytes.find(static_cast<char>(byte)) == std::string_view::npos) continue;
    if (const char ch = LineDrawingChar(lineDrawing, f.vt100)) return {std::string(1, ch), true};
    return {std::string(1, f.ascii), false};
  }
  return {"?", false};
}

}  // namespace

TerminalLooks::Encoder TerminalLooks::LocaleEncoder() {
  // In one column, as a cell is: the East Asian locales have the box
  // lines and many letters, but two columns wide.
  return [](char32_t ch) -> std::optional<std::string> {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const auto wide = static_cast<wchar_t>(ch);
    const std::size_t n = std::wcrtomb(bytes, wide, &state);
    if (n == static_cast<std::size_t>(-1) || wcwidth(wide) != 1) return std::nullopt;
    return std::string(bytes, n);
  };
}

TerminalLooks::TerminalLooks(const TerminalCapabilities& capabilities, const Encoder& encode) {
  for (int a = 0; a < 256; ++a) {
    const auto attr = static_cast<std::uint8_t>(a);
    // A glyph in its own background colour cannot be seen: a blank.
    const bool hidden = (attr & 0x0F) == ((attr >> 4) & 0x07);
    const std::uint8_t shown = hidden ? Attr((attr >> 4) ^ 7, attr >> 4) : attr;
    pens_[a] = {PenOf(shown, capabilities.colours), hidden};
  }
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const auto bytes = encode(Cp437ToUnicode(byte));
    glyphs_[b] = bytes ? Glyph{*bytes, false} : FallbackGlyph(byte, capabilities.lineDrawing);
  }
  for (int b = 0; b < 256; ++b) {
    first_[b] = glyphs_[b] == glyphs_[' '] ? ' ' : static_cast<std::uint8_t>(b);
    for (int a = 0; a < b && first_[b] == b; ++a)
      if (glyphs_[a] == glyphs_[b]) first_[b] = first_[a];
  }
}

Pen TerminalLooks::PenOf(std::uint8_t attr, TerminalCapabilities::Colours colours) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;  // the blink bit does not count
  Pen pen;
  switch (colours) {
    case TerminalCapabilities::Colours::Sixteen:
      pen.fg = static_cast<std::int8_t>(AnsiOf[fg & 7] + (fg & 8));
      pen.bg = AnsiOf[bg];
      break;
    case TerminalCapabilities::Colours::EightAndBold:
      pen.fg = AnsiOf[fg & 7];
      pen.bg = AnsiOf[bg];
      pen.bold = (fg & 8) != 0;
      break;
    case TerminalCapabilities::Colours::None:
      pen.bold = (fg & 8) != 0;
      pen.reverse = LightBackground(bg);
      break;
    case TerminalCapabilities::Colours::Attributes: pen = AttributesOf(fg, bg); break;
  }
  return pen;
}
