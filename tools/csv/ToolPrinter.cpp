/*
 * Appends a report to the printer's file or device, writing until no bytes are left; a failure is
 * thrown as a RunTimeError.
 */
#include "csv/ToolPrinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/RunTimeError.h"

void PrintReport(std::string_view bytes) {
  const char* named = std::getenv("CASSADEX_PRINTER");
  const std::string path = named != nullptr && *named != '\0' ? named : "LPT1";
  auto fail = [&](int err) {
    const int number = err == ENOSPC || err == EDQUOT || err == EFBIG ? 159 : 160;
    throw RunTimeError(number, "writing to the printer " + path + ": " + std::strerror(err));
  };
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) fail(errno);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO is used; the error is taken before close can
      // change it.
      const int err = n < 0 ? errno : EIO;
      close(fd);
      fail(err);
    }
    // A write may take only part: 3000 of 5000 bytes leaves 2000 for the next turn.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // Some write errors are reported only at close.
  if (close(fd) != 0) fail(errno);
}
