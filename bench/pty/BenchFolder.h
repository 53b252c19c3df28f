#pragma once
// A fresh folder for one run of the program, removed afterwards: the built
// help file as vcr.hlp, and a catalogue of made-up movies written as the
// program stores it.

#include <filesystem>

#include "support/TempFolder.h"

class BenchFolder {
 public:
  explicit BenchFolder(int movies);

  const std::filesystem::path& Path() const { return folder_.path(); }

 private:
  TempFolder folder_{TempFolder::Place::Stay};
};
