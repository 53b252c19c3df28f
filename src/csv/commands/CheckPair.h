#pragma once
// Whether a pair of catalogue files is sound, as one copied from an old
// disk may not be: every kind of damage the program would stop at or read
// wrongly, one line each.

#include <ostream>
#include <string>
#include <vector>

// What is wrong with the pair in folder ("" for the current one); nothing
// when it is sound. Changes no file.
std::vector<std::string> CheckPair(const std::string& folder);

// Writes the findings to out. Returns the exit status.
int CheckCommand(const std::string& folder, std::ostream& out, std::ostream& err);

// check --accept: records the pair in folder as it is as the last save's,
// under the program's lock. Returns the exit status.
int AcceptPairCommand(const std::string& folder, int keptCopies, std::ostream& out,
                      std::ostream& err);
