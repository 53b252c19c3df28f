#pragma once
// The printer: bytes pass unchanged, each write handed on at once and
// checked; a failure ends the program with the device's error number.

#include <string_view>

#include "screen/Backend.h"

class PrinterStream {
 public:
  explicit PrinterStream(Backend& backend) : backend_(backend) {}

  void Write(std::string_view bytes);
  // The bytes, then carriage return and line feed.
  void WriteLine(std::string_view bytes = {});

 private:
  Backend& backend_;
};
