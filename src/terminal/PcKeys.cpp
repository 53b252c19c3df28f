#include "terminal/PcKeys.h"

#include <iterator>
#include <string_view>

#include "screen/Cp437.h"
#include "screen/KeyCodes.h"

namespace {

using E = InputEvent;

// The PC scan codes of each named key, in KeyName's order, plain and
// with Shift, Control and Alt; 0 where a PC has no code for it.
struct Scans {
  std::uint8_t plain, shift, ctrl, alt;
};
// clang-format off
constexpr Scans ScansOfKey[] = {
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153}, {75, 75, 115, 155},  // Home Up PgUp Left
    {76, 76, 0, 0},     {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},  // Centre Right End Down
    {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163}, {15, 15, 0, 0},      // PgDn Ins Del BackTab
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},   // F1..F4
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},  // F5..F8
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},  // F9..F12
};
// clang-format on
static_assert(std::size(ScansOfKey) == static_cast<std::size_t>(KeyName::F12) + 1);

// Every key a PC has, whether or not the key reader gives a code for it:
// a raw read returns 0 for it and leaves its scan code pending.
std::optional<E> Extended(std::uint8_t scan) {
  if (scan == 0) return std::nullopt;
  return E::Extended(scan);
}

std::optional<E> NamedKey(KeyName name, std::uint8_t modifiers) {
  const Scans& s = ScansOfKey[static_cast<int>(name)];
  if (modifiers & Modifier::Alt) return Extended(s.alt);
  if (modifiers & Modifier::Ctrl) return Extended(s.ctrl);
  return Extended(modifiers & Modifier::Shift ? s.shift : s.plain);
}

// Alt with a character, as a PC gives it: the letter's scan code, the
// digit row's, and Alt+1 also as F1, for terminal programs that keep F1
// for their own help.
std::optional<E> AltWith(char32_t c) {
  if (c >= 0x80) return std::nullopt;
  if (const std::uint8_t letter = LetterScan(static_cast<char>(c))) return E::Extended(letter);
  constexpr std::u32string_view digitRow = U"1234567890-=";
  if (const auto pos = digitRow.find(c); pos != std::u32string_view::npos)
    return E::Extended(pos == 0 ? Scan::F1 : static_cast<std::uint8_t>(Scan::AltDigitRow + pos));
  if (c == U' ') return E::Typed(' ');
  return std::nullopt;  // a PC gives no code for Alt with punctuation
}

std::optional<E> ControlKey(std::uint8_t c) {
  switch (c) {
    case 0: return std::nullopt;
    case '\r':
    case '\n': return E::Char(Key::Enter);
    case 0x7F:
    case 0x08: return E::Char(Key::Backspace);
    default: return E::Char(c);
  }
}

}  // namespace

std::optional<InputEvent> PcKey(const TerminalKey& key) {
  switch (key.kind) {
    case TerminalKey::Kind::Named: return NamedKey(key.name, key.modifiers);
    case TerminalKey::Kind::Character:
      if (key.modifiers & Modifier::Alt) return AltWith(key.ch);
      return E::Typed(TypedCharacterByte(key.ch).value_or(0), key.pasted);
    case TerminalKey::Kind::Control:
      if (key.modifiers & Modifier::Alt) return std::nullopt;  // Alt+Enter, Alt+Tab: no code
      return ControlKey(static_cast<std::uint8_t>(key.ch));
  }
  return std::nullopt;
}
