/*
 * Converts text between code page 437 and UTF-8, one character at a time. NextCharacter decodes
 * strictly and AppendUtf8 encodes, while the mapping itself comes from screen/Cp437.h. Conversion
 * to UTF-8 has a result for every byte; the way back stops at the first character it cannot take
 * and returns a message in place of bytes.
 */
#include "csv/Cp437Text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "screen/Cp437.h"

namespace {

// The lead byte carries the top bits and each later byte six more: U+00E9 gives 0xC0 | 3 and 0x80
// | 0x29, that is C3 A9.
void AppendUtf8(std::string& out, char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  auto put = [&](std::uint32_t byte) { out += static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6);
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | c >> 18);
    put(0x80 | (c >> 12 & 0x3F));
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// The character that starts at `at`, which then moves past it; nullopt for
// bytes that are not UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at) {
  // Reads text[at] unchecked, so callers must keep at below the size.
  const auto lead = static_cast<unsigned char>(text[at]);
  int more;
  char32_t ch, least;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    // Left over are continuation bytes, C0 and C1, which could only start overlong forms, and F5
    // upwards, which lie beyond U+10FFFF.
    return std::nullopt;
  }
  // The count includes the lead byte, so with two bytes left a three-byte form fails: 2 <= 2.
  if (text.size() - at <= static_cast<std::size_t>(more)) return std::nullopt;
  for (int k = 1; k <= more; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = ch << 6 | (next & 0x3F);
  }
  // E0 80 80 decodes to 0, below its least of 0x800, and is refused as overlong; F4 90 80 80 gives
  // 0x110000, which is too high.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
  at += static_cast<std::size_t>(more) + 1;
  return ch;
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

// Line ends and tabs count as control characters here, so they make the text not plain; empty text
// is plain.
bool IsPlainUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> ch = NextCharacter(text, at);
    if (!ch || *ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0)) return false;
  }
  return true;
}

Cp437Conversion Utf8ToCp437(std::string_view utf8) {
  Cp437Conversion result;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> ch = NextCharacter(utf8, at);
    if (!ch) return {{}, "not UTF-8 text"};
    // NulGlyph has to be caught before the lookup to become byte 0. The test below asks whether
    // there is a byte, not its value, so 0 passes.
    const std::optional<std::uint8_t> byte =
        *ch == NulGlyph ? std::optional<std::uint8_t>(0) : UnicodeToCp437(*ch);
    if (!byte) return {{}, Outside(*ch)};
    result.bytes += static_cast<char>(*byte);
  }
  return result;
}
