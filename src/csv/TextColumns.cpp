/*
 * Lines up UTF-8 cells in two passes: the first finds the widest cell of each column, the second
 * pads to it.
 */
#include "csv/TextColumns.h"

#include <algorithm>

std::size_t Width(const std::string& utf8) {
  // Continuation bytes, 10xxxxxx in UTF-8, are left out, so the two bytes of "é" count as 1.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& utf8, std::size_t width) {
  const std::size_t w = Width(utf8);
  return w >= width ? utf8 : utf8 + std::string(width - w, ' ');
}

std::string Columns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Rows may differ in length; a longer one adds columns.
      if (widths.size() <= c) widths.push_back(0);
      widths[c] = std::max(widths[c], Width(row[c]));
    }
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      text += c + 1 < row.size() ? Padded(row[c], widths[c]) + "  " : row[c];
    text += "\n";
  }
  return text;
}
