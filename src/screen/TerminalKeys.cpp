#include "screen/TerminalKeys.h"

#include <string>
#include <string_view>

#include "screen/Cp437.h"
#include "screen/TerminalCapabilities.h"

namespace {

struct KeyScan {
  int code;
  std::uint8_t scan;
};

// Shifted cursor keys give the plain key's scan code, as on a PC.
constexpr KeyScan CursorKeys[] = {
    {KEY_HOME, Scan::Home},
    {KEY_A1, Scan::Home},
    {KEY_SHOME, Scan::Home},
    {KEY_UP, Scan::Up},
    {KEY_SR, Scan::Up},
    {KEY_PPAGE, Scan::PgUp},
    {KEY_A3, Scan::PgUp},
    {KEY_SPREVIOUS, Scan::PgUp},
    {KEY_LEFT, Scan::Left},
    {KEY_SLEFT, Scan::Left},
    {KEY_B2, 76},
    {KEY_RIGHT, Scan::Right},
    {KEY_SRIGHT, Scan::Right},
    {KEY_END, Scan::End},
    {KEY_C1, Scan::End},
    {KEY_SEND, Scan::End},
    {KEY_DOWN, Scan::Down},
    {KEY_SF, Scan::Down},
    {KEY_NPAGE, Scan::PgDn},
    {KEY_C3, Scan::PgDn},
    {KEY_SNEXT, Scan::PgDn},
    {KEY_IC, Scan::Ins},
    {KEY_SIC, Scan::Ins},
    {KEY_DC, Scan::Del},
    {KEY_SDC, Scan::Del},
    {KEY_BTAB, Scan::ShiftTab},
};

// Control with a cursor key, where the terminal type names it.
constexpr struct {
  const char* capability;
  std::uint8_t scan;
} ControlKeys[] = {
    {"kLFT5", 115}, {"kRIT5", 116}, {"kEND5", 117}, {"kNXT5", 118}, {"kHOM5", 119},
    {"kPRV5", 132}, {"kUP5", 141},  {"kDN5", 145},  {"kIC5", 146},  {"kDC5", 147},
};

// Sent by many terminals whatever their terminal type says.
constexpr struct {
  const char* definition;
  int code;
} Alternates[] = {
    {"\033[1~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[7~", KEY_HOME},
    {"\033[4~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[8~", KEY_END},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},
    {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},
};

// F1..F12, then with Shift (F13..F24 to ncurses) and with Control
// (F25..F36); 0 for a key no PC has.
std::uint8_t FunctionKeyScan(int n) {
  constexpr std::uint8_t first[3] = {59, 84, 94};
  constexpr std::uint8_t eleventh[3] = {133, 135, 137};
  const int group = (n - 1) / 12, key = (n - 1) % 12;
  if (n < 1 || group > 2) return 0;
  return static_cast<std::uint8_t>(key < 10 ? first[group] + key : eleventh[group] + key - 10);
}

// Alt with the digit row: Alt+1 is also F1, for terminal programs that
// keep F1 for their own help.
std::uint8_t AltDigitScan(wint_t ch) {
  constexpr std::string_view row = "1234567890-=";
  const auto pos = ch < 0x80 ? row.find(static_cast<char>(ch)) : std::string_view::npos;
  if (pos == std::string_view::npos) return 0;
  return pos == 0 ? Scan::F1 : static_cast<std::uint8_t>(120 + pos);
}

bool IsAsciiLetter(wint_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

}  // namespace

void TerminalKeys::Setup() {
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  for (const auto& a : Alternates) {
    define_key(a.definition, 0);  // drops what the terminal type bound it to
    define_key(a.definition, a.code);
  }
  for (const auto& k : ControlKeys) {
    const std::string definition = Capability(k.capability);
    if (definition.empty()) continue;
    if (const int code = key_defined(definition.c_str()); code > 0)
      extraKeys_.emplace_back(code, k.scan);
  }
}

std::optional<TerminalKeys::Raw> TerminalKeys::Read() {
  if (held_) return std::exchange(held_, std::nullopt);
  wint_t value;
  const int got = get_wch(&value);
  if (got == ERR) return std::nullopt;
  return Raw{got == KEY_CODE_YES, value};
}

std::optional<TerminalKeys::Raw> TerminalKeys::ReadWithin(int ms) {
  timeout(ms);
  const auto raw = Read();
  nodelay(stdscr, TRUE);
  return raw;
}

std::optional<InputEvent> TerminalKeys::Next() {
  while (const auto raw = Read()) {
    const auto event =
        raw->keyCode ? FromKeyCode(static_cast<int>(raw->value)) : FromChar(raw->value);
    if (event) return event;
  }
  return std::nullopt;
}

std::optional<InputEvent> TerminalKeys::FromChar(wint_t ch) {
  switch (ch) {
    case 0: return std::nullopt;
    case 27: return AfterEsc();
    case '\n':
    case '\r': return InputEvent::Char(13);
    case 127:
    case 8: return InputEvent::Char(8);
    default: break;
  }
  if (ch < 0x7F) return InputEvent::Char(static_cast<std::uint8_t>(ch));
  // A typed character whose glyph is a control byte's would act as that
  // control key; only the upper half of the code page is typed as glyphs.
  const auto byte = UnicodeToCp437(static_cast<char32_t>(ch));
  if (byte && *byte >= 0x80) return InputEvent::Char(*byte);
  return std::nullopt;
}

// ncurses gives a lone Esc only after the Esc delay, holding what came
// within it; so what follows an Esc at once came within the delay.
std::optional<InputEvent> TerminalKeys::AfterEsc() {
  const auto next = Read();
  if (!next) return InputEvent::Char(27);
  if (!next->keyCode) {
    const wint_t ch = next->value;
    if (IsAsciiLetter(ch)) {
      // Esc O and one more byte at once is a keypad key ncurses did not know.
      if (ch == 'O' && Read()) return std::nullopt;
      return InputEvent::Extended(LetterScan(static_cast<char>(ch)));
    }
    if (const std::uint8_t scan = AltDigitScan(ch)) return InputEvent::Extended(scan);
    if (ch == '[') {
      SkipSequence();
      return std::nullopt;
    }
  }
  held_ = next;
  return InputEvent::Char(27);
}

// The rest of a control sequence that the terminal type does not name
// (Ctrl with an arrow on some terminals): dropped whole, or its letters
// would arrive as typed keys.
void TerminalKeys::SkipSequence() {
  while (const auto raw = ReadWithin(get_escdelay())) {
    if (!raw->keyCode && raw->value >= 0x40 && raw->value <= 0x7E) return;  // the final byte
    if (raw->keyCode || raw->value < 0x20 || raw->value > 0x3F) {
      held_ = raw;  // not part of it after all
      return;
    }
  }
}

std::optional<InputEvent> TerminalKeys::FromKeyCode(int code) {
  if (code == KEY_MOUSE) return FromMouse();
  if (code == KEY_ENTER) return InputEvent::Char(13);
  if (code == KEY_BACKSPACE) return InputEvent::Char(8);
  if (code >= KEY_F(1) && code <= KEY_F(36))
    if (const std::uint8_t scan = FunctionKeyScan(code - KEY_F0)) return InputEvent::Extended(scan);
  for (const KeyScan& k : CursorKeys)
    if (k.code == code) return InputEvent::Extended(k.scan);
  for (const auto& [extra, scan] : extraKeys_)
    if (extra == code) return InputEvent::Extended(scan);
  return std::nullopt;
}

// A press gives its button; a report from another cell than the last one
// gives the move. ncurses reports a move with a button held as another
// press of it, so a press of a button that is down is only a move.
std::optional<InputEvent> TerminalKeys::FromMouse() {
  MEVENT ev;
  if (getmouse(&ev) != OK) return std::nullopt;
  const std::pair<int, int> cell{ev.x, ev.y};
  const auto last = std::exchange(pointer_, cell);
  const auto press = [&](mmask_t pressed, mmask_t released, bool& down,
                         InputEvent::Kind kind) -> std::optional<InputEvent> {
    if (ev.bstate & released) down = false;
    if (!(ev.bstate & pressed) || std::exchange(down, true)) return std::nullopt;
    return InputEvent::Mouse(kind);
  };
  if (auto left = press(BUTTON1_PRESSED, BUTTON1_RELEASED, leftDown_, InputEvent::Kind::LeftButton))
    return left;
  if (auto right =
          press(BUTTON3_PRESSED, BUTTON3_RELEASED, rightDown_, InputEvent::Kind::RightButton))
    return right;
  if (!last || *last == cell) return std::nullopt;
  return InputEvent::Move(cell.first - last->first, cell.second - last->second);
}
