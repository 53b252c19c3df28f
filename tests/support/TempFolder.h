#pragma once
// A fresh folder for one test, benchmark run or fuzzer, removed after.
// By default the test works in it, as the program reads and writes its
// files in the current folder, and the old folder is restored after. A
// fuzzer makes one where it likes (memory-backed storage, say), enters it
// for each case and empties it between cases.

#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
 public:
  enum class Place { Enter, Stay };
  // root: where the folder is made; the system's place for temporary files
  // when empty.
  explicit TempFolder(Place place = Place::Enter, const std::filesystem::path& root = {});
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Makes it the current folder; Leave goes back to the one before.
  void Enter();
  void Leave();
  // Removes everything it holds.
  void Empty() const;
  // Everything it holds, by name.
  std::vector<std::string> Entries() const;

  // Puts the built help file here as vcr.hlp.
  void AddHelpFile() const;
  // The bytes of a file here; empty when there is none.
  std::string Read(const std::string& name) const;
  // Throws when the file cannot be written whole.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty while the folder is not entered
};
