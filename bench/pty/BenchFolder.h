#pragma once
// A fresh folder for one run of the program, removed afterwards: the built
// help file as vcr.hlp, and a catalogue of made-up movies written as the
// program stores it.

#include <filesystem>

class BenchFolder {
 public:
  explicit BenchFolder(int movies);
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
