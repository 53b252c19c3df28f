#pragma once
// A character in UTF-8, for tests that read what a terminal is sent.

#include <string>

inline std::string Utf8(char32_t ch) {
  std::string bytes;
  if (ch < 0x80) {
    bytes += static_cast<char>(ch);
  } else if (ch < 0x800) {
    bytes += static_cast<char>(0xC0 | (ch >> 6));
    bytes += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    bytes += static_cast<char>(0xE0 | (ch >> 12));
    bytes += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return bytes;
}
