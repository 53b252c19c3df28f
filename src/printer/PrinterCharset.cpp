/*
 * Converts a report byte by byte from code page 437 to UTF-32 and from there to the printer's
 * character set. Both iconv descriptors are opened in the constructor and closed in the
 * destructor, and Known must be true before Converted is called.
 */
#include "printer/PrinterCharset.h"

#include <cstdint>

namespace {

const auto NoConversion = reinterpret_cast<iconv_t>(-1);

// One character through a conversion; false when it has no form there.
bool ConvertOne(iconv_t convert, const char* from, std::size_t size, std::string& into) {
  char out[16];
  char* in = const_cast<char*>(from);
  char* to = out;
  std::size_t left = size, room = sizeof out;
  // The second call, without input, writes any closing shift sequence, so each character ends in
  // the set's initial state.
  const bool done = iconv(convert, &in, &left, &to, &room) != static_cast<std::size_t>(-1) &&
                    iconv(convert, nullptr, nullptr, &to, &room) != static_cast<std::size_t>(-1);
  if (done) into.append(out, static_cast<std::size_t>(to - out));
  iconv(convert, nullptr, nullptr, nullptr, nullptr);  // a failure leaves no state behind
  return done;
}

}  // namespace

// Naming the byte order keeps iconv from putting a byte order mark before the characters.
PrinterCharset::PrinterCharset(const std::string& name)
    : fromCp437_(iconv_open("UTF-32LE", "CP437")),
      toPrinter_(iconv_open(name.c_str(), "UTF-32LE")) {}

PrinterCharset::~PrinterCharset() {
  if (fromCp437_ != NoConversion) iconv_close(fromCp437_);
  if (toPrinter_ != NoConversion) iconv_close(toPrinter_);
}

bool PrinterCharset::Known() const {
  return fromCp437_ != NoConversion && toPrinter_ != NoConversion;
}

std::string PrinterCharset::Converted(std::string_view cp437) {
  std::string printed;
  printed.reserve(cp437.size());
  for (const char byte : cp437) {
    if (static_cast<std::uint8_t>(byte) < 0x20 || byte == 0x7F) {
      printed += byte;
      continue;
    }
    // For example, byte 0x82 becomes U+00E9 and then the two bytes C3 A9 for UTF-8.
    std::string unicode;
    if (!ConvertOne(fromCp437_, &byte, 1, unicode) ||
        !ConvertOne(toPrinter_, unicode.data(), unicode.size(), printed))
      printed += '?';
  }
  return printed;
}
