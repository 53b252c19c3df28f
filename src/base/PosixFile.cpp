/*
 * Turns failed system calls on files into RunTimeErrors, with the exit status chosen from errno
 * and a place made of the action and the file. A PosixFile owns one descriptor from its
 * constructor to Close, which reports a failing close, or to its destructor, which closes quietly
 * while an error unwinds. OpenRegularFile builds on it and refuses what is no regular file. The
 * folder functions open a directory for the length of one fsync.
 */
#include "base/PosixFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/ExitStatuses.h"
#include "base/RunTimeError.h"

// An errno without a case of its own is judged by the action: EINVAL gives 5 from an open, 100
// from a read and 101 from a write.
int ErrorNumber(int err, FileAction action) {
  switch (err) {
    case ENOENT: return Exit::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return Exit::PathNotFound;
    case EMFILE:
    case ENFILE: return Exit::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EROFS: return Exit::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Exit::WriteCutShort;
    case EIO: return Exit::DiskFault;
    default: break;
  }
  switch (action) {
    case FileAction::Open: return Exit::AccessDenied;
    case FileAction::Read: return Exit::FileTooShort;
    case FileAction::Write: break;
  }
  return Exit::WriteCutShort;
}

void FailWith(int err, FileAction action, const std::string& place) {
  throw RunTimeError(ErrorNumber(err, action), place);
}

PosixFile::PosixFile(std::string name, const std::string& path, int flags, mode_t mode,
                     const char* verb)
    : name_(std::move(name)), fd_(open(path.c_str(), flags | O_CLOEXEC, mode)) {
  // A throw here skips the destructor, which loses nothing, since no descriptor was opened.
  if (fd_ < 0) FailWith(errno, FileAction::Open, Place(verb));
}

PosixFile::~PosixFile() {
  if (fd_ >= 0) close(fd_);
}

struct stat PosixFile::Status() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) FailWith(errno, FileAction::Read, Place("reading"));
  return st;
}

void PosixFile::SetBlocking() const {
  const int flags = fcntl(fd_, F_GETFL);
  if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
    FailWith(errno, FileAction::Open, Place("opening"));
}

void PosixFile::Seek(off_t offset) const {
  if (lseek(fd_, offset, SEEK_SET) < 0) FailWith(errno, FileAction::Read, Place("reading"));
}

void PosixFile::ReadExactly(void* buffer, std::size_t size) const {
  auto* at = static_cast<char*>(buffer);
  // A read may deliver less than asked: of 10 bytes wanted, a first 6 move the pointer on and
  // leave 4 to ask for. A 0 then means the file has ended, which is error 100.
  while (size > 0) {
    const ssize_t n = read(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWith(errno, FileAction::Read, Place("reading"));
    if (n == 0) throw RunTimeError(Exit::FileTooShort, Place("reading"));
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

void PosixFile::WriteAll(const void* bytes, std::size_t size) const {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = write(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWith(errno, FileAction::Write, Place("writing"));
    if (n == 0) throw RunTimeError(Exit::WriteCutShort, Place("writing"));
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool PosixFile::Sync(bool allowUnsupported) const {
  if (fsync(fd_) == 0) return true;
  if (allowUnsupported && (errno == EINVAL || errno == ENOTSUP)) return false;
  FailWith(errno, FileAction::Write, Place("writing"));
}

void PosixFile::Close() {
  // Call this once per file: a second call would close -1, fail with EBADF and end in error 101.
  const int fd = fd_;
  fd_ = -1;  // not even a failed close may be retried: the number may be reused
  if (close(fd) != 0) FailWith(errno, FileAction::Write, Place("closing"));
}

PosixFile OpenRegularFile(const std::string& name, const std::string& path, int flags, mode_t mode,
                          const char* verb) {
  // Without O_NONBLOCK, opening a FIFO could wait for its other end; O_NOCTTY keeps a terminal
  // from becoming the controlling one. The type is then checked on the open descriptor, so a path
  // renamed meanwhile cannot change the answer.
  PosixFile file(name, path, flags | O_NONBLOCK | O_NOCTTY, mode, verb);
  if (!S_ISREG(file.Status().st_mode))
    throw RunTimeError(Exit::AccessDenied, std::string(verb) + " " + name + ": not a regular file");
  file.SetBlocking();
  return file;
}

bool FileMissing(const std::string& path, bool followLinks) {
  struct stat st;
  if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0) return false;
  if (errno == ENOENT) return true;
  FailWith(errno, FileAction::Open, "opening " + path);
}

bool FileExists(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0;
}

int TryFlushFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The first failure wins: an error from close is returned when fsync had none.
  int err = fsync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

void FlushFolder(const std::string& folder, const std::string& place) {
  if (const int err = TryFlushFolder(folder); err != 0) FailWith(err, FileAction::Write, place);
}
