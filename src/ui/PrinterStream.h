#pragma once
// The printer: bytes pass unchanged, each write handed on at once and
// checked; a failure ends the program with the device's error number, the
// printer's name and the reason. A report opens the printer at its first
// byte and EndReport closes it; before each, as before every wait, the
// screen as it stands is shown. A Break that ends a wait of the printer ends the program.

#include <string_view>

#include "printer/Printer.h"
#include "screen/Backend.h"
#include "screen/Console.h"

class PrinterStream {
 public:
  // The backend tells what a Break that ended a wait stands for.
  PrinterStream(Printer& device, Backend& backend, Console& console)
      : device_(device), backend_(backend), console_(console) {}

  void Write(std::string_view bytes);
  // The bytes, then carriage return and line feed.
  void WriteLine(std::string_view bytes = {});
  void EndReport();

 private:
  void Check(const PrintOutcome& outcome);

  Printer& device_;
  Backend& backend_;
  Console& console_;
  bool printing_ = false;
};
