#pragma once
// A file of our own in a scratch folder, for a library that writes
// only to a named file; removed when done with.

#include <string>

class ScratchFile {
 public:
  // Throws std::runtime_error when none can be made.
  explicit ScratchFile(const std::string& folder);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  std::string Bytes() const;

 private:
  std::string path_;
};
