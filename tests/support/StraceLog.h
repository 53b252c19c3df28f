#pragma once
// What strace writes of a run it traces (`strace -o` path()), in a folder
// of its own, apart from the one the run works in and the test looks at;
// removed after.

#include <filesystem>
#include <map>
#include <string>

#include "support/TempFolder.h"

class StraceLog {
 public:
  const std::filesystem::path& path() const { return path_; }
  // The start of a shell command that runs what follows under strace into
  // this log, with the fault given (strace's inject=) when not empty.
  std::string ShellPrefix(const std::string& inject) const;
  std::string Text() const;
  // How many times each system call ran, by name.
  std::map<std::string, int> Calls() const;
  // The run was killed by SIGKILL.
  bool Killed() const;

 private:
  const TempFolder folder_{TempFolder::Place::Stay};
  const std::filesystem::path path_ = folder_.path() / "strace.log";
};
