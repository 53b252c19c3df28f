#pragma once
// Checked system calls on one catalogue file. Every failure ends the program
// with the old system's error number and a place that names the action and
// the file, e.g. "writing vcr.dat".

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>

// What a failed call was doing decides the number an unknown errno gets.
enum class FileAction { Open, Read, Write };

int ErrorNumber(int err, FileAction action);
[[noreturn]] void FailWith(int err, FileAction action, const std::string& place);

class PosixFile {
 public:
  // name is the file as the report names it; path is where it lies.
  PosixFile(std::string name, const std::string& path, int flags, mode_t mode, const char* verb);
  ~PosixFile();  // an open descriptor here is the way out of a failure
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  PosixFile(PosixFile&& from) noexcept : name_(std::move(from.name_)), fd_(from.fd_) {
    from.fd_ = -1;
  }

  int fd() const { return fd_; }
  struct stat Status() const;
  // Clears O_NONBLOCK, which served only to open without waiting.
  void SetBlocking() const;
  void Seek(off_t offset) const;
  // Fewer bytes than asked for are error 100.
  void ReadExactly(void* buffer, std::size_t size) const;
  // A write that stores fewer bytes than asked for is error 101.
  void WriteAll(const void* bytes, std::size_t size) const;
  // fsync; with allowUnsupported, false where the filesystem offers none.
  bool Sync(bool allowUnsupported = false) const;
  void Close();

 private:
  std::string Place(const char* verb) const { return std::string(verb) + " " + name_; }

  std::string name_;
  int fd_ = -1;
};

// Opens a file that must be a regular file: a FIFO, a device or a
// directory is refused at once with error 5, "not a regular file", and
// never waited on.
PosixFile OpenRegularFile(const std::string& name, const std::string& path, int flags,
                          mode_t mode = 0, const char* verb = "opening");

// True when no file is there; a symbolic link that names none counts as
// missing when followed. Any other failure of the look ends the program.
bool FileMissing(const std::string& path, bool followLinks);
// True when the name exists as a file, directory or anything else.
bool FileExists(const char* name);

// Makes the entries of a folder lasting, so that a new name or a removal
// in it survives the machine stopping. An empty folder is the current one.
void FlushFolder(const std::string& folder, const std::string& place);
// The same, returning 0 or the errno of the failure.
int TryFlushFolder(const std::string& folder);
