/*
 * Collects printed bytes up to a limit, beyond which a write fails or waits for a scripted Break.
 */
#include "support/HeadlessPrinter.h"

PrintOutcome HeadlessPrinter::Write(std::string_view bytes) {
  if (printed_.size() + bytes.size() > limit_) {
    // The part that still fits is kept: with 8 bytes held and a limit of 10, a write of 5 adds 2.
    printed_.append(bytes.substr(0, limit_ - printed_.size()));
    if (!stalls_)
      return PrintOutcome::Fault(error_, "the printer failed: LPT1 (Input/output error)");
    // Nothing but a Break ends the wait.
    if (!backend_.WaitForBreak())
      return PrintOutcome::Fault(160,
                                 "the printer took nothing for 10 s: LPT1 (Connection timed out)");
    return PrintOutcome::Stopped();
  }
  printed_.append(bytes);
  return {};
}

PrintOutcome HeadlessPrinter::EndReport() {
  ++reportsEnded_;
  return {};
}

void HeadlessPrinter::FailAfter(std::size_t bytes, int errorNumber) {
  limit_ = bytes;
  error_ = errorNumber;
}

void HeadlessPrinter::StallAfter(std::size_t bytes) {
  limit_ = bytes;
  stalls_ = true;
}
