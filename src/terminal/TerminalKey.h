#pragma once
// A key as the terminal sends it, before it is a key of a PC keyboard: a
// named key with the modifiers held, a character, or a control byte. The
// decoder's first stage gives these; PcKeys maps them to PC codes.

#include <cstdint>
#include <string>

// clang-format off
enum class KeyName : std::uint8_t {
  Home, Up, PgUp, Left, Centre, Right, End, Down, PgDn, Ins, Del, BackTab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// The modifiers held with a key; Meta counts as Alt.
namespace Modifier {
inline constexpr std::uint8_t Shift = 1, Alt = 2, Ctrl = 4;
}  // namespace Modifier

struct TerminalKey {
  enum class Kind : std::uint8_t { Named, Character, Control };

  Kind kind = Kind::Named;
  KeyName name = KeyName::Home;  // Named
  // Character: the code point, 0 for bytes that are no character;
  // Control: the byte.
  char32_t ch = 0;
  std::uint8_t modifiers = 0;
  bool pasted = false;  // Character: typed as part of a paste

  static constexpr TerminalKey Named(KeyName n, std::uint8_t mods = 0) {
    return {.kind = Kind::Named, .name = n, .modifiers = mods};
  }
  static constexpr TerminalKey Character(char32_t c, std::uint8_t mods = 0) {
    return {.kind = Kind::Character, .ch = c, .modifiers = mods};
  }
  static constexpr TerminalKey Control(std::uint8_t byte) {
    return {.kind = Kind::Control, .ch = byte};
  }
  static constexpr KeyName Function(int n) {
    return static_cast<KeyName>(static_cast<int>(KeyName::F1) + n - 1);
  }

  bool operator==(const TerminalKey&) const = default;
};

// One key string and the key it sends.
struct KeyString {
  std::string bytes;
  TerminalKey key;
};
