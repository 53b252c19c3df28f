#pragma once
// One thing an import found in its table, at the line it begins on.

#include <string>

struct ImportProblem {
  int line;          // of the CSV text, from 1
  std::string what;  // "Comment: 19 characters, at most 18 fit"
  bool operator==(const ImportProblem&) const = default;
};
