#pragma once
// The folder every run works in, made once in memory-backed storage where
// there is some and removed when the process ends normally. A run has it
// as the current folder, since the program reads and writes its files
// there; between runs the process is back where it started, where the
// fuzzer reads its corpus and writes what it finds.

#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzCase.h"

class FuzzFolder {
 public:
  // helpFile: the built vcr.hlp, read once.
  explicit FuzzFolder(const std::string& helpFile);
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  // Enters the folder, empties it and puts in it the files a case starts
  // from.
  void Enter(const CaseFiles& files) const;
  // Back to where the process started.
  void Leave() const;

  // Everything the current folder holds, by name.
  static std::vector<std::string> Entries();
  // The bytes of a file; nullopt when there is none.
  static std::optional<std::string> Read(const char* name);

 private:
  std::string help_;
  std::string path_;
  std::string home_;
};
