#pragma once
// Reports are code page 437, as the PC's printers took them; a printer
// that reads another character set (UTF-8 for CUPS) gets each report
// through iconv, a character the set lacks printed as '?'. Control bytes
// (line ends, form feeds) pass as they are.

#include <iconv.h>

#include <string>
#include <string_view>

class PrinterCharset {
 public:
  // name is any name iconv knows.
  explicit PrinterCharset(const std::string& name);
  ~PrinterCharset();
  PrinterCharset(const PrinterCharset&) = delete;
  PrinterCharset& operator=(const PrinterCharset&) = delete;

  bool Known() const;
  std::string Converted(std::string_view cp437);

 private:
  iconv_t fromCp437_, toPrinter_;
};
