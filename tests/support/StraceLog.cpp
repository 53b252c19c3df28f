#include "support/StraceLog.h"

#include <sstream>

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
