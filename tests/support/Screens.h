#pragma once
// Reading a screen in tests: rows as text, cells by position.

#include <string>

#include "screen/Grid.h"

// Row `row` (1..25) from column `from` to column `to`, bytes as they are.
std::string RowText(const Grid& g, int row, int from = 1, int to = ScreenCols);
// The text of every row, trailing blanks dropped, rows joined with '\n'.
std::string ScreenText(const Grid& g);
// Whether `text` stands from `start` on in attribute `attr`.
bool TextAt(const Grid& g, OneBasedSpot start, const std::string& text, int attr);
