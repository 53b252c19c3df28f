#pragma once
// A printer without a device, for tests and the fuzzer: captures the bytes
// of every report, and fails or stalls where a test asks it to.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "printer/Printer.h"
#include "support/HeadlessBackend.h"

class HeadlessPrinter final : public Printer {
 public:
  // A stall waits on the backend's script for a Break.
  explicit HeadlessPrinter(HeadlessBackend& backend) : backend_(backend) {}

  PrintOutcome Write(std::string_view bytes) override;
  PrintOutcome EndReport() override;

  const std::string& Printed() const { return printed_; }
  // How many reports were ended.
  int ReportsEnded() const { return reportsEnded_; }

  // Makes the printer fail with this error number once it holds that many
  // bytes in all.
  void FailAfter(std::size_t bytes, int errorNumber);
  // Makes the printer wait, once it holds that many bytes, until a Break
  // in the script comes due: its clock moves on to it.
  void StallAfter(std::size_t bytes);

 private:
  HeadlessBackend& backend_;
  std::string printed_;
  std::size_t limit_ = SIZE_MAX;
  int error_ = 0;
  bool stalls_ = false;
  int reportsEnded_ = 0;
};
