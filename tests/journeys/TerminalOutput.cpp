#include "journeys/TerminalOutput.h"

#include <clocale>
#include <cstdio>
#include <cwchar>

namespace {

// Bell, backspace, tab, line feed, carriage return, the two shifts of the
// line-drawing set, and NUL as padding.
bool SentByTerminalLibraries(unsigned char c) {
  return c == 0 || c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == 14 || c == 15;
}

// The length of the escape sequence at the start of text, 0 when it is
// not one a terminal library sends: a control sequence (CSI), a character
// set designation, or one of the single-letter ones. Strings (OSC, DCS,
// APC, PM, SOS) never are.
std::size_t EscapeLength(std::string_view text) {
  if (text.size() < 2) return 0;
  const char kind = text[1];
  if (kind == '[') {
    std::size_t i = 2;
    while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x3F) ++i;
    return i < text.size() && text[i] >= 0x40 && text[i] <= 0x7E ? i + 1 : 0;
  }
  if (std::string_view("()*+").find(kind) != std::string_view::npos) return text.size() > 2 ? 3 : 0;
  return std::string_view("=>78DEHM").find(kind) != std::string_view::npos ? 2 : 0;
}

// The length of the UTF-8 character at the start of text, 0 when it is
// malformed.
std::size_t Utf8Length(std::string_view text, char32_t& ch) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t n = 0;
  if (lead < 0x80)
    n = 1;
  else if (lead >= 0xC2 && lead < 0xE0)
    n = 2;
  else if (lead >= 0xE0 && lead < 0xF0)
    n = 3;
  else if (lead >= 0xF0 && lead < 0xF5)
    n = 4;
  if (n == 0 || text.size() < n) return 0;
  ch = n == 1 ? lead : lead & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    ch = ch << 6 | (next & 0x3F);
  }
  return n;
}

std::string Describe(std::string_view output, std::size_t at, const char* what) {
  char head[80];
  std::snprintf(head, sizeof head, "%s at byte %zu: ", what, at);
  std::string text = head;
  const std::size_t from = at < 16 ? 0 : at - 16;
  for (std::size_t i = from; i < output.size() && i < at + 16; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(output[i]));
    text += i == at ? std::string("[") + hex + "] " : hex;
  }
  return text;
}

}  // namespace

std::string ForeignControl(std::string_view output, bool utf8) {
  for (std::size_t at = 0; at < output.size();) {
    const std::string_view rest = output.substr(at);
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte == 0x1B) {
      const std::size_t n = EscapeLength(rest);
      if (n == 0) return Describe(output, at, "an escape that no terminal library sends");
      at += n;
      continue;
    }
    char32_t ch = byte;
    const std::size_t n = utf8 ? Utf8Length(rest, ch) : byte < 0x80;
    if (n == 0) return Describe(output, at, utf8 ? "a byte that is no UTF-8" : "a byte above 127");
    if ((ch < 0x20 && !SentByTerminalLibraries(static_cast<unsigned char>(ch))) ||
        (ch >= 0x7F && ch < 0xA0))
      return Describe(output, at, "a control character");
    at += n;
  }
  return {};
}

// A locale of the process, not one made with newlocale: that keeps the
// folders of LOCPATH to the end, which a sanitized build calls a leak.
std::string NotOneColumn(std::string_view output, const char* locale) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, locale) == nullptr) return std::string("no locale ") + locale;
  std::string problem;
  std::mbstate_t state{};
  for (std::size_t at = 0; at < output.size() && problem.empty();) {
    const std::string_view rest = output.substr(at);
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte == 0x1B && EscapeLength(rest) > 0) {
      at += EscapeLength(rest);
    } else if (byte < 0x20) {
      ++at;
    } else {
      wchar_t ch = 0;
      const std::size_t n = std::mbrtowc(&ch, rest.data(), rest.size(), &state);
      if (n == 0 || n > rest.size()) {
        problem = Describe(output, at, "bytes the locale cannot read");
      } else {
        if (wcwidth(ch) != 1) problem = Describe(output, at, "a character not one column wide");
        at += n;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return problem;
}
