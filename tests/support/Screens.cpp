/*
 * Turns cells of a grid, whose rows and columns count from 1, back into text and attributes that a
 * test can compare.
 */
#include "support/Screens.h"

std::string RowText(const Grid& g, int row, int from, int to) {
  std::string s;
  for (int col = from; col <= to; ++col) s += static_cast<char>(g.at({.row = row, .col = col}).ch);
  return s;
}

std::string ScreenText(const Grid& g) {
  std::string all;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line = RowText(g, row);
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    all += line;
    if (row < ScreenRows) all += '\n';
  }
  return all;
}

bool TextAt(const Grid& g, OneBasedSpot start, const std::string& text, int attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& c = g.at({.row = start.row, .col = start.col + static_cast<int>(i)});
    if (c.ch != static_cast<unsigned char>(text[i]) || c.attr != attr) return false;
  }
  return true;
}
