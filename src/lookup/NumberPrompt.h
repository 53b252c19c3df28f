#pragma once
// The number typed at a fixed place on the screen, as at "Which one ? ".

#include <cstdint>

#include "ui/Program.h"

// Reads lines at (col, row) until one converts: empty (0), or after leading
// blanks an optional sign and decimal digits or $ and hexadecimal digits,
// from -32768 up to highest. Any other line is read again at the same
// place, its text left standing for the next typing to overwrite.
void ReadNumberAt(Program& p, int col, int row, std::int16_t& number, std::int16_t highest);
