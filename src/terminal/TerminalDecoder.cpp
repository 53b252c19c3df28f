#include "terminal/TerminalDecoder.h"

#include <charconv>

#include "base/Utf8.h"
#include "screen/Cp437.h"
#include "screen/KeyCodes.h"

namespace {

constexpr char Esc = '\033';
constexpr std::string_view PasteEnd = "\033[201~";
// A control sequence longer than this is no key: it is dropped.
constexpr std::size_t LongestSequence = 64;

using E = InputEvent;

// The PC scan codes of a cursor or function key with Shift, Control and
// Alt; 0 where a PC has no code for it.
struct ModifiedScan {
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr ModifiedScan ModifiedScans[] = {
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163}, {76, 76, 0, 0},       {15, 15, 0, 0},
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};

// Only keys the reader gives a code for: any other would leave its scan
// code pending after a raw read.
std::optional<E> Extended(std::uint8_t scan) {
  if (scan == 0 || !CodeOfScan(scan)) return std::nullopt;
  return E::Extended(scan);
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Control 4, Meta 8.
std::optional<E> WithModifiers(std::optional<E> key, int parameter) {
  if (!key || parameter <= 1 || key->ch != 0 || key->kind != E::Kind::Key) return key;
  const int mods = parameter - 1;
  for (const ModifiedScan& m : ModifiedScans) {
    if (m.plain != key->scan) continue;
    if (mods & (2 | 8)) return Extended(m.alt);
    if (mods & 4) return Extended(m.ctrl);
    return Extended(m.shift);
  }
  return std::nullopt;
}

// Esc then a printable character, as terminals send Alt with it.
std::optional<E> AltWith(char c) {
  if (const std::uint8_t letter = LetterScan(c)) return E::Extended(letter);
  constexpr std::string_view digitRow = "1234567890-=";
  // Alt+1 is also F1, for terminal programs that keep F1 for their own help.
  if (const auto pos = digitRow.find(c); pos != std::string_view::npos)
    return E::Extended(pos == 0 ? Scan::F1 : static_cast<std::uint8_t>(Scan::AltDigitRow + pos));
  if (c == ' ') return E::Typed(' ');
  return std::nullopt;  // a PC gives no code for Alt with punctuation
}

// Esc then a key that itself begins with Esc.
std::optional<E> AltWith(std::optional<E> key) {
  if (!key || key->kind != E::Kind::Key) return key;
  if (key->ch != 0 || key->typed) return std::nullopt;  // Alt+Esc, Alt+Enter: no code
  return WithModifiers(key, 3);
}

std::optional<E> ControlKey(unsigned char c) {
  switch (c) {
    case 0: return std::nullopt;
    case '\r':
    case '\n': return E::Char(Key::Enter);
    case 0x7F:
    case 0x08: return E::Char(Key::Backspace);
    default: return E::Char(c);
  }
}

// The final byte after Esc O: application cursor keys, F1..F4 and the
// keypad in application mode.
std::optional<E> Ss3Key(char final) {
  switch (final) {
    case 'A': return Extended(Scan::Up);
    case 'B': return Extended(Scan::Down);
    case 'C': return Extended(Scan::Right);
    case 'D': return Extended(Scan::Left);
    case 'H': return Extended(Scan::Home);
    case 'F': return Extended(Scan::End);
    case 'E': return Extended(Scan::Centre);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return Extended(static_cast<std::uint8_t>(Scan::F1 + (final - 'P')));
    case 'M': return E::Char(Key::Enter);
    case 'X': return E::Typed('=');
    case 'a': return Extended(Scan::CtrlUp);  // rxvt: Control with the arrows
    case 'b': return Extended(Scan::CtrlDown);
    case 'c': return Extended(Scan::CtrlRight);
    case 'd': return Extended(Scan::CtrlLeft);
    default: break;
  }
  // The keypad's * + , - . / and its digits.
  constexpr std::string_view keypad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') return E::Typed(static_cast<std::uint8_t>(keypad[final - 'j']));
  return std::nullopt;
}

// A letter after Esc [: cursor keys with or without modifiers, modified
// F1..F4, Shift-Tab; rxvt's shifted arrows in lower case.
std::optional<E> CsiLetterKey(char final) {
  switch (final) {
    case 'A':
    case 'a': return Extended(Scan::Up);
    case 'B':
    case 'b': return Extended(Scan::Down);
    case 'C':
    case 'c': return Extended(Scan::Right);
    case 'D':
    case 'd': return Extended(Scan::Left);
    case 'H': return Extended(Scan::Home);
    case 'F': return Extended(Scan::End);
    case 'E':
    case 'G': return Extended(Scan::Centre);
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return Extended(static_cast<std::uint8_t>(Scan::F1 + (final - 'P')));
    case 'Z': return Extended(Scan::ShiftTab);
    default: return std::nullopt;
  }
}

// The number before ~ (VT220, rxvt, the Linux console).
std::optional<E> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7: return Extended(Scan::Home);
    case 2: return Extended(Scan::Ins);
    case 3: return Extended(Scan::Del);
    case 4:
    case 8: return Extended(Scan::End);
    case 5: return Extended(Scan::PgUp);
    case 6: return Extended(Scan::PgDn);
    case 23: return Extended(Scan::F11);
    case 24: return Extended(Scan::F12);
    default: break;
  }
  if (number >= 11 && number <= 15)
    return Extended(static_cast<std::uint8_t>(Scan::F1 + number - 11));
  if (number >= 17 && number <= 21)
    return Extended(static_cast<std::uint8_t>(Scan::F1 + number - 12));
  return std::nullopt;
}

// The numbers of a parameter string "1;5"; an empty one counts as 1.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  for (;;) {
    const auto semicolon = params.find(';');
    const std::string_view part = params.substr(0, semicolon);
    int value = 1;
    if (!part.empty()) {
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (ec != std::errc() || end != part.data() + part.size()) return {};
    }
    numbers.push_back(value);
    if (semicolon == std::string_view::npos) return numbers;
    params.remove_prefix(semicolon + 1);
  }
}

bool InRange(char c, int low, int high) {
  const auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

}  // namespace

struct TerminalDecoder::Step {
  std::size_t length = 0;  // 0: the bytes so far may still become a sequence
  std::optional<InputEvent> event = std::nullopt;
  std::optional<bool> paste = std::nullopt;  // a paste begins or ends
};

TerminalDecoder::TerminalDecoder(std::vector<KeyString> terminalKeys, Charset charset,
                                 int escDelayMs)
    : charset_(charset), escDelayMs_(escDelayMs) {
  for (KeyString& k : terminalKeys)
    if (k.bytes.size() >= 2 && k.bytes[0] == Esc) terminalKeys_.push_back(std::move(k));
}

void TerminalDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  held_.append(bytes);
  lastByteAt_ = nowMs;
  Decode(false);
}

std::optional<InputEvent> TerminalDecoder::Next(std::int64_t nowMs) {
  if (events_.empty() && !held_.empty() && nowMs - lastByteAt_ >= escDelayMs_) Decode(true);
  if (events_.empty()) return std::nullopt;
  const InputEvent e = events_.front();
  events_.pop_front();
  return e;
}

std::optional<std::int64_t> TerminalDecoder::SettleAt() const {
  if (held_.empty() || inPaste_) return std::nullopt;  // only more bytes settle a paste's
  return lastByteAt_ + escDelayMs_;
}

void TerminalDecoder::Decode(bool settle) {
  std::size_t at = 0;
  while (at < held_.size()) {
    const Step s = Parse(std::string_view(held_).substr(at), settle);
    if (s.length == 0) break;
    if (s.event) events_.push_back(*s.event);
    if (s.paste) inPaste_ = *s.paste;
    at += s.length;
  }
  held_.erase(0, at);
}

TerminalDecoder::Step TerminalDecoder::Parse(std::string_view b, bool settle) {
  if (inPaste_) return ParsePasted(b);
  const auto c = static_cast<unsigned char>(b[0]);
  // The rest of a sequence too long to be a key, up to its final byte.
  if (skipping_) {
    if (c >= 0x20 && c <= 0x3F) return {1};
    skipping_ = false;
    if (c >= 0x40 && c <= 0x7E) return {1};
  }
  if (c == Esc) return ParseEscape(b, settle);
  if (c < 0x20 || c == 0x7F) return {1, ControlKey(c)};
  if (c < 0x80) return {1, E::Typed(c)};
  return ParseCharacter(b, settle, false);
}

// A character beyond ASCII, in the locale's encoding: its code page 437
// byte, or a character that is refused.
TerminalDecoder::Step TerminalDecoder::ParseCharacter(std::string_view b, bool settle,
                                                      bool pasted) const {
  std::optional<char32_t> ch;
  std::size_t length = 1;
  if (charset_.utf8) {
    const Utf8Character u = DecodeUtf8(b);
    if (u.length == 0 && !settle) return {};
    length = u.length == 0 ? b.size() : u.length;
    ch = u.ch;
  } else if (const char32_t single = charset_.single[static_cast<unsigned char>(b[0])]) {
    ch = single;
  }
  const std::optional<std::uint8_t> byte = ch ? TypedCharacterByte(*ch) : std::nullopt;
  return {length, E::Typed(byte.value_or(0), pasted)};
}

// Inside a paste every character is typed, and nothing else acts: an Esc,
// a line end or another control byte is dropped.
// Only more bytes settle what it holds: a paste ends with its end mark,
// however slowly that comes.
TerminalDecoder::Step TerminalDecoder::ParsePasted(std::string_view b) const {
  if (b.starts_with(PasteEnd)) return {PasteEnd.size(), std::nullopt, false};
  if (PasteEnd.starts_with(b)) return {};
  const auto c = static_cast<unsigned char>(b[0]);
  if (c < 0x20 || c == 0x7F) return {1};
  if (c < 0x80) return {1, E::Typed(c, true)};
  return ParseCharacter(b, false, true);
}

TerminalDecoder::Step TerminalDecoder::ParseEscape(std::string_view b, bool settle) {
  if (b.size() == 1) return settle ? Step{1, E::Char(Key::Esc)} : Step{};

  // The terminal type's own strings first, the longest that fits.
  const KeyString* known = nullptr;
  bool longerMayCome = false;
  for (const KeyString& k : terminalKeys_) {
    if (b.starts_with(k.bytes)) {
      if (!known || k.bytes.size() > known->bytes.size()) known = &k;
    } else if (std::string_view(k.bytes).starts_with(b)) {
      longerMayCome = true;
    }
  }
  if (longerMayCome && !settle) return {};
  if (known) return {known->bytes.size(), known->event};

  const char second = b[1];
  if (second == '[') return ParseCsi(b, settle);
  if (second == 'O') {
    if (b.size() == 2) return settle ? Step{2, AltWith('O')} : Step{};
    std::size_t i = 2;
    while (i < b.size() && i < LongestSequence && InRange(b[i], 0x30, 0x3F)) ++i;
    if (i >= LongestSequence) {
      skipping_ = true;
      return {i};
    }
    if (i == b.size()) return settle ? Step{i} : Step{};
    if (!InRange(b[i], 0x40, 0x7E)) return {i};  // broken off: what follows is read anew
    const std::vector<int> numbers = Numbers(b.substr(2, i - 2));
    return {i + 1, WithModifiers(Ss3Key(b[i]), numbers.empty() ? 1 : numbers.back())};
  }
  if (second == Esc) {
    if (b.size() >= 3 && b[2] == Esc) return {2};  // Alt+Esc, no code
    const Step inner = ParseEscape(b.substr(1), settle);
    if (inner.length == 0) return {};
    return {inner.length + 1, AltWith(inner.event), inner.paste};
  }
  const auto c = static_cast<unsigned char>(second);
  if (c < 0x20 || c == 0x7F) return {2};  // Alt+Enter, Alt+Tab, Alt+Backspace: no code
  if (c >= 0x80) {
    const Step ch = ParseCharacter(b.substr(1), settle, false);
    if (ch.length == 0) return {};
    return {ch.length + 1};  // Alt with a letter a PC keyboard does not have
  }
  return {2, AltWith(second)};
}

TerminalDecoder::Step TerminalDecoder::ParseCsi(std::string_view b, bool settle) {
  if (b.size() == 2) return settle ? Step{2} : Step{};  // Alt+[, no code
  // X10 mouse report: the button, column and row, each plus 32.
  if (b[2] == 'M') {
    if (b.size() < 6) return settle ? Step{b.size()} : Step{};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[i]) - 32; };
    return {6, Mouse(byte(3), byte(4), byte(5), false)};
  }
  // The Linux console's F1..F5.
  if (b[2] == '[') {
    if (b.size() < 4) return settle ? Step{b.size()} : Step{};
    if (b[3] >= 'A' && b[3] <= 'E')
      return {4, Extended(static_cast<std::uint8_t>(Scan::F1 + (b[3] - 'A')))};
    return {4};
  }
  std::size_t i = 2;
  while (i < b.size() && i < LongestSequence && InRange(b[i], 0x30, 0x3F)) ++i;
  const std::size_t paramsEnd = i;
  // rxvt ends Shift with a key by $ after its number, where $ is otherwise
  // an intermediate byte (as in a report "CSI ? 1 ; 2 $ y").
  const bool rxvtShift =
      i < b.size() && b[i] == '$' && i > 2 &&
      b.substr(2, i - 2).find_first_not_of("0123456789") == std::string_view::npos;
  while (!rxvtShift && i < b.size() && i < LongestSequence && InRange(b[i], 0x20, 0x2F)) ++i;
  if (i >= LongestSequence) {
    skipping_ = true;
    return {i};
  }
  if (i == b.size()) return settle ? Step{i} : Step{};
  if (!InRange(b[i], 0x40, 0x7E) && !rxvtShift) return {i};  // broken off
  const char final = b[i];
  const std::string_view params = b.substr(2, paramsEnd - 2);
  const std::size_t length = i + 1;
  if (paramsEnd != i) return {length};  // intermediates: no key has them

  if (params.starts_with('<') && (final == 'M' || final == 'm')) {
    const std::vector<int> n = Numbers(params.substr(1));
    if (n.size() != 3) return {length};
    return {length, Mouse(n[0], n[1], n[2], final == 'm')};
  }
  const std::vector<int> n = Numbers(params);
  if (n.empty()) return {length};
  if (final == 'M' && n.size() == 3) return {length, Mouse(n[0] - 32, n[1], n[2], false)};  // urxvt
  if (final == '~' && n.size() == 1 && n[0] == 200) return {length, std::nullopt, true};
  const int modifiers = n.size() >= 2 ? n[1] : 1;
  switch (final) {
    case '~': return {length, WithModifiers(TildeKey(n[0]), modifiers)};
    case '$': return {length, WithModifiers(TildeKey(n[0]), 2)};  // rxvt: Shift
    case '^': return {length, WithModifiers(TildeKey(n[0]), 5)};  // rxvt: Control
    case '@': return {length, WithModifiers(TildeKey(n[0]), 6)};  // rxvt: Control and Shift
    default: break;
  }
  if (n.size() > 2 || (n.size() == 2 && n[0] != 1)) return {length};
  return {length, WithModifiers(CsiLetterKey(final), modifiers)};
}

// A press gives its button and a motion report from another cell the
// move; releases, the wheel and the other buttons give nothing.
std::optional<InputEvent> TerminalDecoder::Mouse(int button, int col, int row, bool released) {
  const std::pair<int, int> cell{col, row};
  const auto last = std::exchange(pointer_, cell);
  if (button < 0 || (button & (64 | 128))) return std::nullopt;
  if (button & 32) {
    if (!last || *last == cell) return std::nullopt;
    return E::Move(col - last->first, row - last->second);
  }
  if (released) return std::nullopt;
  switch (button & 3) {
    case 0: return E::Mouse(E::Kind::LeftButton);
    case 2: return E::Mouse(E::Kind::RightButton);
    default: return std::nullopt;
  }
}
