#include "terminal/TerminalByteSource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr std::size_t MostAtOnce = 64 * 1024;
}  // namespace

std::string TerminalByteSource::ReadAvailable() {
  std::string bytes;
  while (!ended_) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) break;
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;  // end of file, or the terminal hung up
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Keys are taken between pieces, so a huge paste is never held whole.
    if (static_cast<std::size_t>(n) < sizeof buffer || bytes.size() >= MostAtOnce) break;
  }
  return bytes;
}

std::string PiecesByteSource::ReadAvailable() {
  if (pieces_.empty()) return {};
  std::string piece = std::move(pieces_.front());
  pieces_.pop_front();
  return piece;
}
