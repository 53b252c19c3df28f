#pragma once
// What a command writes to its standard output, checked: a full disk or a
// closed pipe is a problem, not a silent loss.

#include <ostream>
#include <string_view>

// Writes the text and flushes. Returns the exit status.
int Emit(std::ostream& out, std::ostream& err, std::string_view text);
