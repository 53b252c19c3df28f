/*
 * Carries benchmark figures from one program to another as tab-separated lines, and prints them as
 * an aligned Markdown table. WriteRows and ReadRows share one column order. PrintTable goes over
 * the rows twice, first to find each column's width and then to print, and Duration and Holds make
 * the text for single cells.
 */
#include "common/BenchTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using Cells = std::array<std::string, 4>;

const Cells Headings = {"Figure", "Measured", "Target or reference", "Result"};

Cells CellsOf(const TableRow& row) { return {row.figure, row.measured, row.against, row.result}; }

// In characters as they show, not in bytes: "≤" and "µ" take one column.
std::size_t Shown(const std::string& text) {
  // UTF-8 continuation bytes have 10 as their top bits and are left out: "µs" is three bytes but
  // counts as 2.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Each width must be at least the cell's shown length, or the unsigned subtraction wraps round to
// a huge padding.
void PrintLine(std::ostream& out, const Cells& cells, const std::array<std::size_t, 4>& widths) {
  out << '|';
  for (std::size_t i = 0; i < cells.size(); ++i)
    out << ' ' << cells[i] << std::string(widths[i] - Shown(cells[i]), ' ') << " |";
  out << '\n';
}

}  // namespace

// Nothing is escaped, so a cell must hold neither a tab nor a line break. Earlier contents are
// replaced; to add rows, read the old ones first and write them all.
void WriteRows(const std::string& path, const std::vector<TableRow>& rows) {
  std::ofstream out(path, std::ios::trunc);
  for (const TableRow& row : rows)
    out << row.figure << '\t' << row.measured << '\t' << row.against << '\t' << row.result << '\n';
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<TableRow> ReadRows(const std::string& path) {
  std::ifstream in(path);
  std::vector<TableRow> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TableRow row;
    // A line with fewer than four fields leaves the remaining columns empty.
    for (std::string* column : {&row.figure, &row.measured, &row.against, &row.result})
      std::getline(fields, *column, '\t');
    rows.push_back(row);
  }
  return rows;
}

void PrintTable(std::ostream& out, const std::vector<TableRow>& rows) {
  std::array<std::size_t, 4> widths{};
  for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = Shown(Headings[i]);
  for (const TableRow& row : rows) {
    const Cells cells = CellsOf(row);
    for (std::size_t i = 0; i < widths.size(); ++i)
      widths[i] = std::max(widths[i], Shown(cells[i]));
  }
  Cells rule;
  for (std::size_t i = 0; i < rule.size(); ++i) rule[i] = std::string(widths[i], '-');
  PrintLine(out, Headings, widths);
  PrintLine(out, rule, widths);
  for (const TableRow& row : rows) PrintLine(out, CellsOf(row), widths);
}

std::string Duration(double seconds) {
  struct Unit {
    double scale;
    const char* name;
  };
  // Ordered from largest to smallest, as the loop takes the first unit that fits: 0.000456 s is
  // below 1 ms, so it becomes "456 µs".
  static constexpr Unit units[] = {{1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}};
  // Anything shorter than a nanosecond stays in this unit; zero gives "0.00 ns".
  const Unit* unit = &units[3];
  for (const Unit& u : units)
    if (seconds >= u.scale) {
      unit = &u;
      break;
    }
  const double value = seconds / unit->scale;
  // Fewer decimals as the value grows: 1.234 shows as 1.23, 12.34 as 12.3.
  const char* format = value >= 100 ? "%.0f %s" : value >= 10 ? "%.1f %s" : "%.2f %s";
  char text[32];
  std::snprintf(text, sizeof text, format, value, unit->name);
  return text;
}

std::string Holds(bool holds) { return holds ? "holds" : "MISSED"; }
