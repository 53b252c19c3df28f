/*
 * Converts between UTF-8 bytes and code points, one character a call; decoding checks its input,
 * encoding writes whatever value it is given.
 */
#include "base/Utf8.h"

#include <cstdint>

// The text must not be empty. The first value returned is the number of bytes used, or 0 when the
// text ends within a character and more bytes are needed.
Utf8Character DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t more;
  char32_t ch, least;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, ch = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, ch = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, ch = lead & 0x07, least = 0x10000;
  } else {
    return {1, std::nullopt};
  }
  for (std::size_t k = 1; k <= more; ++k) {
    if (k == text.size()) return {0, std::nullopt};
    const auto next = static_cast<unsigned char>(text[k]);
    // The byte that breaks the sequence is not counted, so it can be read next as a lead.
    if ((next & 0xC0) != 0x80) return {k, std::nullopt};
    ch = ch << 6 | (next & 0x3F);
  }
  // E2 82 AC builds 2, 0x82, 0x20AC and passes; E0 80 80 builds 0, below the least value for three
  // bytes, and is refused as overlong.
  if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
    return {more + 1, std::nullopt};
  return {more + 1, ch};
}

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
