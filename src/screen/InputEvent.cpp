/*
 * Works out a letter's scan code from its place in its keyboard row, where the codes run on from
 * left to right.
 */
#include "screen/InputEvent.h"

#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view LetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr std::uint8_t LetterRowStart[] = {Scan::LetterRowQ, Scan::LetterRowA, Scan::LetterRowZ};

}  // namespace

std::uint8_t LetterScan(char letter) {
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int r = 0; r < 3; ++r) {
    const auto pos = LetterRows[r].find(up);
    // D is at position 2 in its row: 30 + 2 = 32.
    if (pos != std::string_view::npos) return static_cast<std::uint8_t>(LetterRowStart[r] + pos);
  }
  return 0;
}
