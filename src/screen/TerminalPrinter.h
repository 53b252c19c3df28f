#pragma once
// The printer of a real terminal: the file or device named by
// CASSADEX_PRINTER, else the file LPT1 in the current folder, opened for
// appending (and created) at the first printed byte. Every write goes to
// the operating system at once and is checked.

#include <string>
#include <string_view>

class TerminalPrinter {
 public:
  TerminalPrinter();
  ~TerminalPrinter();
  TerminalPrinter(const TerminalPrinter&) = delete;
  TerminalPrinter& operator=(const TerminalPrinter&) = delete;

  // 0, or the run-time error: 159 when the disk is full, 160 otherwise.
  int Print(std::string_view bytes);

 private:
  std::string path_;
  int fd_ = -1;
};
