#include "support/StraceLog.h"

#include <sstream>

std::string StraceLog::ShellPrefix(const std::string& inject) const {
  // LeakSanitizer cannot stop a process that strace traces.
  std::string prefix =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" strace -o " + path_.string();
  if (!inject.empty()) prefix += " -e inject=" + inject;
  return prefix;
}

std::string StraceLog::Text() const { return folder_.Read(path_.filename()); }

std::map<std::string, int> StraceLog::Calls() const {
  std::map<std::string, int> calls;
  std::istringstream lines(Text());
  // Signals (---) and the end of the run (+++) are no calls.
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("+++") && !line.starts_with("---"))
      ++calls[line.substr(0, line.find('('))];
  return calls;
}

bool StraceLog::Killed() const {
  return Text().find("+++ killed by SIGKILL +++") != std::string::npos;
}
