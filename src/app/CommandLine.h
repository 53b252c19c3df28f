#pragma once
// The program's few words: -h, --help and --version answer on standard
// output and end the program before the terminal or any file is touched;
// anything else is wrong usage, said in one line and a hint on standard
// error.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/ExitStatuses.h"

inline constexpr int UsageStatus = Exit::Usage;  // 2 is the run-time error "file not found"

// args are the words after the program's name. The exit status when the
// program ends here; nothing when it is to run.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err);
