#include "ui/PrinterStream.h"

#include <string>

#include "base/RunTimeError.h"

void PrinterStream::Check(const PrintOutcome& outcome) {
  if (outcome.stopped)
    throw backend_.PendingBreakCause() == BreakCause::HangUp ? RunTimeError::HangUp()
                                                             : RunTimeError::Break();
  if (outcome.error != 0)
    throw RunTimeError(outcome.error, "writing to the printer " + outcome.where);
}

void PrinterStream::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  // A long print must not leave the question just answered on the screen.
  if (!printing_) console_.Present();
  printing_ = true;
  Check(device_.Write(bytes));
}

void PrinterStream::WriteLine(std::string_view bytes) {
  std::string line(bytes);
  line += "\r\n";
  Write(line);
}

void PrinterStream::EndReport() {
  if (!printing_) return;
  printing_ = false;
  Check(device_.EndReport());
}
