/*
 * Converts text between code page 437 bytes and UTF-8, and checks UTF-8 for control characters.
 * Both readers of UTF-8 step through it with one shared decoder, which moves their position on. A
 * conversion to bytes either succeeds whole or returns no bytes and a problem that names the first
 * offending character.
 */
#include "csv/Cp437Text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/Utf8.h"
#include "screen/Cp437.h"

namespace {

// The character that starts at `at`, which then moves past it; nullopt for
// bytes that are not UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  const Utf8Character c = DecodeUtf8(text.substr(at));
  // With a length of 0 `at` would not move, and the callers' loops would never end.
  if (c.length == 0 || !c.ch) return std::nullopt;
  at += c.length;
  return c.ch;
}

std::string Outside(char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  std::string shown;
  // A control character would act on the terminal the message goes to.
  if (ch == U'\n' || ch == U'\r') {
    shown = " (a line end)";
  } else if (ch == U'\t') {
    shown = " (a tab)";
  } else if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
    shown = " (a control character)";
  } else {
    shown = " \"";
    AppendUtf8(shown, ch);
    shown += '"';
  }
  return code + shown + " is not a character of code page 437";
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes, char32_t nul) {
  std::string out;
  for (const char b : bytes) {
    const auto byte = static_cast<std::uint8_t>(b);
    AppendUtf8(out, byte == 0 ? nul : Cp437ToUnicode(byte));
  }
  return out;
}

bool IsPlainUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> ch = NextCharacter(text, at);
    // 0x7F to 0x9F are DEL and the C1 controls, which a test below 0x20 alone would let through.
    if (!ch || *ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0)) return false;
  }
  return true;
}

Cp437Conversion Utf8ToCp437(std::string_view utf8) {
  Cp437Conversion result;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> ch = NextCharacter(utf8, at);
    if (!ch) return {{}, "not UTF-8 text"};
    // The glyph for byte 0 is matched before the table is asked, which undoes the default of
    // Cp437ToUtf8.
    const std::optional<std::uint8_t> byte =
        *ch == NulGlyph ? std::optional<std::uint8_t>(0) : UnicodeToCp437(*ch);
    if (!byte) return {{}, Outside(*ch)};
    result.bytes += static_cast<char>(*byte);
  }
  return result;
}
