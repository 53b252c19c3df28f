#pragma once
// A fresh folder outside the program's sight, removed after; and the shell
// commands the install tests run in it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// Runs a command with sh; its exit status, or -1 when it did not exit.
int Shell(const std::string& command);
// A word quoted for sh.
std::string Quoted(std::string_view word);
std::string ReadWhole(const std::filesystem::path& file);
// Every file below root that is not a folder, as paths from root, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& root);
