/*
 * Takes the bytes one UTF-8 character at a time, copying the printable ones and writing each byte
 * of the rest as \xNN, so that a NUL becomes \x00.
 */
#include "csv/ShownBytes.h"

#include <cstdio>

#include "base/Utf8.h"

std::string ShownBytes(std::string_view bytes) {
  std::string shown;
  while (!bytes.empty()) {
    const Utf8Character c = DecodeUtf8(bytes);
    // A length of 0 is taken as one byte, so every round shortens the input and the loop ends.
    const std::size_t length = c.length == 0 ? 1 : c.length;
    const bool printable =
        c.ch && c.length > 0 && *c.ch >= 0x20 && *c.ch != 0x7F && !(*c.ch >= 0x80 && *c.ch < 0xA0);
    if (printable) {
      shown += bytes.substr(0, length);
    } else {
      for (std::size_t k = 0; k < length; ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[k]));
        shown += hex;
      }
    }
    bytes.remove_prefix(length);
  }
  return shown;
}
