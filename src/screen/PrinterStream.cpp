/*
 * Hands bytes to the backend and throws any nonzero result.
 */
#include "screen/PrinterStream.h"

#include <string>

#include "screen/RunTimeError.h"

void PrinterStream::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (const int error = backend_.Print(bytes); error != 0)
    throw RunTimeError(error, "writing to the printer");
}

void PrinterStream::WriteLine(std::string_view bytes) {
  // Text and line end go in one Print.
  std::string line(bytes);
  line += "\r\n";
  Write(line);
}
