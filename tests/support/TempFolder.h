#pragma once
// A fresh folder for one test, benchmark run or fuzz case, removed after.
// By default the test works in it, as the program reads and writes its
// files in the current folder, and the old folder is restored after.

#include <filesystem>
#include <string>

class TempFolder {
 public:
  enum class Place { Enter, Stay };
  explicit TempFolder(Place place = Place::Enter);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Puts the built help file here as vcr.hlp.
  void AddHelpFile() const;
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty when the folder was not entered
};
