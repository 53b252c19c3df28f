#pragma once
// The printer: the file or device its setting names (else LPT1 in
// the current folder), opened for appending, created at need, for each
// report and closed after it; or, for a setting "|command", that command
// run by sh -c with each report on its standard input. Nothing waits for
// ever: an open or a write that makes no progress for the bound is a
// printer fault, and a stop asked for (a byte on wakeFd, then stopAsked
// true) ends the wait at once. A regular file is written as any file is.
// A fault says what happened in a user's words, then the printer and the
// system's reason: "nobody is reading from the printer FIFO: /tmp/lp (No
// such device or address)". With a charset the bytes are converted on
// their way (PrinterCharset); without one the printer gets them exactly.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "printer/Printer.h"
#include "printer/PrinterCharset.h"

class PrinterDevice final : public Printer {
 public:
  struct Options {
    std::string setting;  // Settings::printer; empty: LPT1
    int wakeFd = -1;      // readable when a stop may have been asked for
    std::function<bool()> stopAsked = [] { return false; };
    int boundMs = 10000;  // the longest wait without progress
    std::string charset;  // Settings::printerCharset; empty: code page 437
  };
  explicit PrinterDevice(Options options);
  ~PrinterDevice() override;  // a report still open is ended, a command killed
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Opens the printer at the first byte of a report.
  PrintOutcome Write(std::string_view bytes) override;
  // Closes it; a command is waited for and its status counts.
  PrintOutcome EndReport() override;

 private:
  enum class Wait { Ready, Stopped, TimedOut };
  Wait WaitFor(int fd, short events, int ms) const;
  PrintOutcome WriteExactly(std::string_view bytes);
  PrintOutcome Open();
  PrintOutcome StartCommand();
  PrintOutcome WaitForCommand();
  PrintOutcome StoppedReading();
  // The command's wait status, once it ended within the bound; nullopt
  // when it did not (it is killed) or a stop was asked for (stopped).
  std::optional<int> AwaitCommand(bool& stopped);
  PrintOutcome StatusFault(int status) const;
  PrintOutcome Fault(int err) const;
  std::string Words(int err) const;
  std::string Target() const { return path_.empty() ? "|" + command_ : path_; }
  std::string Bound() const { return std::to_string((options_.boundMs + 999) / 1000) + " s"; }
  void Abandon();

  Options options_;
  std::string path_;     // the file or device; empty for a command
  std::string command_;  // after the "|"
  int fd_ = -1;
  bool regular_ = false;  // a regular file: written without a bound
  pid_t child_ = -1;      // the command, leading its own process group
  std::unique_ptr<PrinterCharset> charset_;
};
