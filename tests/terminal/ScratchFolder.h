#pragma once
// A fresh folder outside the program's sight, removed after, for the
// install tests; the shell commands they run in it are support/Shell.h.

#include <filesystem>

#include "support/Shell.h"

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
