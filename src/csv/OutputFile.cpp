/*
 * Sends a finished block of bytes to its target and turns the result into an exit status.
 * WriteOutput chooses the way: no file name means the out stream, an own stream name or an
 * existing non-regular file goes to WriteDirectly, and the rest goes to WriteReplacing. Both file
 * writers share WriteAllTo, which returns an errno value or 0, and Refuse, which reports that
 * value under the name the user gave.
 */
#include "csv/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

namespace {

// A name of this process's own standard streams: renaming over one would
// replace the link, not write where it leads.
bool NamesOwnStream(const std::string& file) {
  return file == "/dev/stdout" || file == "/dev/stderr" || file.starts_with("/dev/fd/") ||
         file.starts_with("/proc/self/fd/");
}

int WriteAllTo(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, so the loop drops what was taken and goes on with the
  // rest.
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so EIO stands in for it and the loop cannot spin for ever.
    if (n <= 0) return n == 0 ? EIO : errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int Refuse(std::ostream& err, const std::string& file, int error) {
  err << ToolName << ": " << file << ": " << std::strerror(error) << "\n";
  return StatusProblem;
}

int RefuseTerminal(std::ostream& err) {
  err << ToolName
      << ": this format is binary and the output is a terminal; write it to a file with -o FILE\n";
  return StatusUsage;
}

// Appended, so that -o /dev/stdout after >> adds to the file as the shell
// would.
int WriteDirectly(const OutputTarget& target, std::string_view bytes, std::ostream& err) {
  const int fd = open(target.file.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refuse(err, target.file, errno);
  if (target.binary && isatty(fd)) {
    close(fd);
    return RefuseTerminal(err);
  }
  int error = WriteAllTo(fd, bytes);
  // The first error is the one reported; a failed close counts only when the writing went well.
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error == 0 ? StatusDone : Refuse(err, target.file, error);
}

// The file a link leads to is the one replaced, the link kept.
std::string Resolved(const std::string& file) {
  char real[PATH_MAX];
  // realpath fails for a file that does not exist yet, and the name is then used as given.
  return realpath(file.c_str(), real) != nullptr ? std::string(real) : file;
}

int WriteReplacing(const OutputTarget& target, std::string_view bytes, std::ostream& err) {
  const std::string file = Resolved(target.file);
  const std::size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  // The temporary sits in the target's own folder because rename cannot cross file systems:
  // "out/list.csv" gets "out/.list.csv." and six characters chosen by mkostemp.
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Refuse(err, target.file, errno);
  struct stat old;
  mode_t mode;
  if (stat(file.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = WriteAllTo(fd, bytes);
  // mkostemp creates the file for its owner alone, so the mode is set before the rename shows it
  // under the final name.
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  // EINVAL means that the file does not support syncing, which is no reason to give up the write.
  if (error == 0 && fsync(fd) != 0 && errno != EINVAL) error = errno;
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  // After any failure the temporary is removed, and the target is still as it was because the
  // rename did not happen.
  if (error != 0) {
    unlink(temporary.c_str());
    return Refuse(err, target.file, error);
  }
  return StatusDone;
}

}  // namespace

int WriteOutput(const OutputTarget& target, std::string_view bytes, std::ostream& out,
                std::ostream& err) {
  if (target.file.empty()) {
    if (target.binary && target.outIsTerminal) return RefuseTerminal(err);
    return Emit(out, err, bytes);
  }
  struct stat st;
  const bool exists = stat(target.file.c_str(), &st) == 0;
  if (NamesOwnStream(target.file) || (exists && !S_ISREG(st.st_mode)))
    return WriteDirectly(target, bytes, err);
  return WriteReplacing(target, bytes, err);
}
