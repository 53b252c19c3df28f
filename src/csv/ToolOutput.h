#pragma once
// What a command writes to its standard output, checked: a full disk or a
// closed pipe is a problem, not a silent loss.

#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

// "1 movie", "3 movies".
std::string Movies(int n);
// A moment as a person reads it, in local time: "2026-12-24 13:15:02".
std::string LocalTime(std::time_t t);

// Writes the text and flushes. Returns the exit status.
int Emit(std::ostream& out, std::ostream& err, std::string_view text);
