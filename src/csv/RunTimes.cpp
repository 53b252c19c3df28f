/*
 * Reads a free-text run time in two steps. Parts cuts the text into numbers, lower-cased words and
 * single other bytes, dropping the blanks, so no shape has to allow for them. ReadMinutes then
 * holds the parts against the shapes of RunTimeForms in table order, and the first that fits gives
 * the minutes. HoursAndMinutes goes the other way, from minutes to text.
 */
#include "csv/RunTimes.h"

#include <vector>

namespace {

// A number (digits, with how many) or a word of letters, or one other byte.
struct Part {
  enum Kind { Number, Word, Mark } kind;
  long value = 0;
  std::size_t digits = 0;
  std::string word;
};

constexpr std::size_t MostDigits = 6;  // no overflow, and a field holds 12

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<std::vector<Part>> Parts(std::string_view text) {
  std::vector<Part> parts;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == ' ') {
      ++at;
    } else if (Digit(c)) {
      Part p{Part::Number, 0, 0, {}};
      for (; at < text.size() && Digit(text[at]); ++at, ++p.digits) {
        // A seventh digit refuses the whole text. Leading zeros count too, so "0000090" is no run
        // time.
        if (p.digits == MostDigits) return std::nullopt;
        p.value = p.value * 10 + (text[at] - '0');
      }
      parts.push_back(p);
    } else if (Letter(c)) {
      Part p{Part::Word, 0, 0, {}};
      for (; at < text.size() && Letter(text[at]); ++at) p.word += Lower(text[at]);
      parts.push_back(p);
    } else {
      parts.push_back({Part::Mark, 0, 0, std::string(1, c)});
      ++at;
    }
  }
  return parts;
}

bool IsMinuteWord(const std::string& w) { return w == "m" || w == "min" || w == "mins"; }

// The minutes when the parts have this shape.
std::optional<long> Match(std::string_view shape, const std::vector<Part>& parts) {
  // Equal lengths keep parts[k] in range below and leave no part over at the end.
  if (shape.size() != parts.size()) return std::nullopt;
  long minutes = 0;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const Part& p = parts[k];
    const bool number = p.kind == Part::Number;
    switch (shape[k]) {
      case '#':
        if (!number) return std::nullopt;
        minutes += p.value;
        break;
      case 'H':
        if (!number) return std::nullopt;
        minutes += p.value * 60;
        break;
      case 'M':
        if (!number || p.value >= 60) return std::nullopt;
        // After a colon the minutes need both digits: "1:5" fits no form, while "1h5" is 60 + 5 =
        // 65.
        if (k > 0 && shape[k - 1] == ':' && p.digits != 2) return std::nullopt;
        minutes += p.value;
        break;
      case 'u':
        if (p.kind != Part::Word || !IsMinuteWord(p.word)) return std::nullopt;
        break;
      case 'h':
        if (p.kind != Part::Word || p.word != "h") return std::nullopt;
        break;
      default:
        if (p.kind != Part::Mark || p.word[0] != shape[k]) return std::nullopt;
    }
  }
  return minutes;
}

}  // namespace

std::optional<int> ReadMinutes(std::string_view runTime) {
  const std::optional<std::vector<Part>> parts = Parts(runTime);
  if (!parts || parts->empty()) return std::nullopt;
  // The largest result, 999999 hours and 59 minutes, is 59999999, which fits an int of 32 bits.
  for (const RunTimeForm& form : RunTimeForms)
    if (const std::optional<long> minutes = Match(form.shape, *parts))
      return static_cast<int>(*minutes);
  return std::nullopt;
}

std::string HoursAndMinutes(long minutes) {
  const long m = minutes % 60;
  // The zero keeps two digits: 65 gives 1 and 5, written "1:05".
  return std::to_string(minutes / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}
