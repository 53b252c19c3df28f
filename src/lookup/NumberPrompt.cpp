/*
 * Reads a typed line, converts it to a number and reads again until the value lies within range;
 * ConvertNumber answers nullopt for text that is not a number.
 */
#include "lookup/NumberPrompt.h"

#include <optional>
#include <string_view>

namespace {

// Past this the magnitude no longer fits, whatever the sign.
constexpr long Overflow = 32769;

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (base == 16 && c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (base == 16 && c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < base ? value : -1;
}

std::optional<long> ConvertNumber(std::string_view line) {
  // An empty line counts as 0, but a line of blanks alone is refused.
  if (line.empty()) return 0;
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
  int base = 10;
  if (i < line.size() && line[i] == '$') {
    base = 16;
    ++i;
  }
  // A sign or $ with no digit after it is refused, while "-$10" goes on in base 16 and gives -16.
  if (i == line.size()) return std::nullopt;
  long magnitude = 0;
  for (; i < line.size(); ++i) {
    const int digit = DigitValue(line[i], base);
    if (digit < 0) return std::nullopt;
    // The value stops growing at 32769 or more, so a long row of digits cannot overflow, while
    // later characters are still checked; 32768 itself must get through for -32768.
    if (magnitude < Overflow) magnitude = magnitude * base + digit;
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

void ReadNumberAt(Program& p, int col, int row, std::int16_t& number, std::int16_t highest) {
  for (;;) {
    p.console.GotoXY(col, row);
    p.toolkit.CursorOn();
    const std::optional<long> value = ConvertNumber(p.console.ReadConsoleLine());
    p.toolkit.CursorOff();
    if (value && *value >= -32768 && *value <= highest) {
      number = static_cast<std::int16_t>(*value);
      return;
    }
  }
}
