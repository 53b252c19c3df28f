/*
 * Pads, wraps and upper-cases text by bytes, so a width counts bytes and not characters of a
 * multibyte encoding.
 */
#include "base/TextHelpers.h"

std::string PadToWidth(std::string_view text, int width, char fill) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), fill);
  return out;
}

std::vector<std::string> WrapToWidth(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  while (text.size() > w) {
    // The search includes position w, so "abcd ef" at width 4 gives "abcd" and "ef". A blank at 0
    // would cut an empty line, so the word is split at w instead; width must be at least 1.
    const std::size_t blank = text.rfind(' ', w);
    const std::size_t cut = blank == std::string_view::npos || blank == 0 ? w : blank;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

std::string UpperText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
