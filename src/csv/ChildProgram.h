#pragma once
// Another program run to its end, such as git: no shell, its output caught,
// and a wait that ends, with the program stopped, after a bound.

#include <string>
#include <utility>
#include <vector>

struct ChildResult {
  int status;          // its exit status; 127 when it could not be run, 124 when stopped
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs argv[0] found on PATH in `folder`, with `set` added to the
// environment, standard input empty. Stops it after `seconds`.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::pair<std::string, std::string>>& set,
                     const std::string& folder, int seconds);
