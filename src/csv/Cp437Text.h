#pragma once
// Catalogue texts, bytes of code page 437, as UTF-8 and back, by the table
// the screen shows them with. The screen shows byte 0 as a blank, like byte
// 32; here it is U+2400 (␀), so that every byte comes back as itself.

#include <string>
#include <string_view>

inline constexpr char32_t NulGlyph = U'\u2400';

// Byte 0 as nul: NulGlyph where it must come back, a blank where it is
// only shown.
std::string Cp437ToUtf8(std::string_view bytes, char32_t nul = NulGlyph);

struct Cp437Conversion {
  std::string bytes;
  std::string problem;  // empty when every character has its byte
};
Cp437Conversion Utf8ToCp437(std::string_view utf8);

// UTF-8 without control characters, which would act on a terminal.
bool IsPlainUtf8(std::string_view text);
