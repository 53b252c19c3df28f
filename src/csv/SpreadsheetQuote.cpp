/*
 * Writing and reading use the same test, so one ' is taken off exactly where one would be put on.
 */
#include "csv/SpreadsheetQuote.h"

namespace {

bool WouldBeFormula(std::string_view field) {
  // Leading 's are looked past: "'=1" is written "''=1" and comes back whole, while "'90s" is left
  // alone both ways.
  const std::size_t start = field.find_first_not_of('\'');
  return start != std::string_view::npos &&
         std::string_view("=+-@\t\r").find(field[start]) != std::string_view::npos;
}

}  // namespace

std::string QuotedForSpreadsheet(std::string_view field) {
  return (WouldBeFormula(field) ? "'" : "") + std::string(field);
}

std::string UnquotedFromSpreadsheet(std::string_view field) {
  if (field.starts_with('\'') && WouldBeFormula(field)) field.remove_prefix(1);
  return std::string(field);
}
