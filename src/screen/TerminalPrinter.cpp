/*
 * Appends print data through one descriptor, opened by the first non-empty Print and kept until
 * destruction, and turns failed opens and writes into run-time error numbers.
 */
#include "screen/TerminalPrinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

int ErrorNumber(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG ? 159 : 160; }

}  // namespace

TerminalPrinter::TerminalPrinter() {
  const char* named = std::getenv("CASSADEX_PRINTER");
  path_ = named != nullptr && *named != '\0' ? named : "LPT1";
}

TerminalPrinter::~TerminalPrinter() {
  if (fd_ >= 0) close(fd_);
}

int TerminalPrinter::Print(std::string_view bytes) {
  if (bytes.empty()) return 0;
  if (fd_ < 0) {
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) return ErrorNumber(errno);
  }
  // write may take only part of the bytes, so the loop sends the rest; an interrupted call wrote
  // nothing and is repeated.
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorNumber(errno);
    if (n == 0) return 160;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}
