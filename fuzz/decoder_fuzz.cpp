// The fuzz target of the terminal decoder alone. The first byte chooses
// how the rest is read:
// - as raw bytes from the terminal: the decoder must not crash, must give
//   the same events however the bytes are split into reads, and every
//   event must be one the program can take;
// - as tokens (a typed character, a known key, a mouse report in each
//   form, an unknown sequence, an Alt form, a paste), built into bytes:
//   the characters typed must be exactly those of the character and paste
//   tokens, so that no byte of a sequence the decoder dropped is typed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/KeyCodes.h"
#include "terminal/TerminalDecoder.h"

namespace {

constexpr std::int64_t Later = 1000;

struct Reader {
  const std::uint8_t* data;
  std::size_t size, at = 0;
  bool More() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
};

Charset CharsetOf(std::uint8_t options) {
  Charset charset;
  charset.utf8 = (options & 2) == 0;
  if (!charset.utf8)
    for (int b = 0xA0; b < 0x100; ++b) charset.single[b] = static_cast<char32_t>(b);
  return charset;
}

// What one terminal type might name: a string the table reads otherwise.
std::vector<KeyString> TerminalKeysOf(std::uint8_t options) {
  if ((options & 4) == 0) return {};
  return {{"\033[11~", TerminalKey::Named(KeyName::F6)},
          {"\033[25~", TerminalKey::Named(KeyName::F1, Modifier::Shift)}};
}

std::vector<InputEvent> Decode(std::uint8_t options, std::string_view bytes, std::size_t piece) {
  TerminalDecoder d(TerminalKeysOf(options), CharsetOf(options));
  std::vector<InputEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    d.Feed(bytes.substr(at, piece), 0);
    while (const auto e = d.Next(0)) events.push_back(*e);
  }
  while (const auto e = d.Next(Later)) events.push_back(*e);
  return events;
}

bool Takeable(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      if (e.typed) return e.ch == 0 || e.ch >= Key::FirstPrintable;
      if (e.ch == 0) return e.scan != 0;
      return !e.pasted;
    case InputEvent::Kind::MouseMove: return e.dcol != 0 || e.drow != 0;
    case InputEvent::Kind::Break: return false;
    default: return true;
  }
}

void RawBytes(std::uint8_t options, std::string_view bytes) {
  const std::vector<InputEvent> whole = Decode(options, bytes, bytes.size() + 1);
  for (const InputEvent& e : whole)
    if (!Takeable(e)) std::abort();
  if (Decode(options, bytes, 1) != whole) std::abort();
  if (Decode(options, bytes, 2 + options % 5) != whole) std::abort();
}

char Printable(std::uint8_t b) { return static_cast<char>(0x21 + b % 0x5E); }

std::string Number(Reader& in) { return std::to_string(in.Byte()); }

void Tokens(std::uint8_t options, Reader& in) {
  // Each with what it types: the keypad's digits are characters.
  constexpr std::pair<std::string_view, std::string_view> Keys[] = {
      {"\033[A", ""},  {"\033OB", ""},  {"\033[1;5D", ""}, {"\033[3~", ""}, {"\033OP", ""},
      {"\033[[A", ""}, {"\033[7~", ""}, {"\033Op", "0"},   {"\033OM", ""},  {"\033[Z", ""}};
  constexpr std::string_view UnknownFinals = "qwyz{|}";
  // Not Alt+Esc: Esc Esc and a character at once is Alt with Esc and that
  // character, which only time tells apart.
  constexpr std::string_view AltForms[] = {"\033]", "\033\r", "\033\x7f", "\033\t", "\033;"};
  std::string bytes, typed;
  while (in.More()) {
    const std::uint8_t token = in.Byte();
    switch (token % 8) {
      case 0: {
        const char c = Printable(in.Byte());
        bytes += c;
        typed += c;
        break;
      }
      case 1:
        bytes += "\033[" + Number(in) + ";" + Number(in) +
                 UnknownFinals[in.Byte() % UnknownFinals.size()];
        break;
      case 2: {
        const auto& [key, types] = Keys[in.Byte() % std::size(Keys)];
        bytes += key;
        typed += types;
        break;
      }
      case 3:
        bytes += "\033[<" + Number(in) + ";" + Number(in) + ";" + Number(in) +
                 (in.Byte() & 1 ? "M" : "m");
        break;
      case 4:
        bytes += "\033[M";
        for (int i = 0; i < 3; ++i) bytes += static_cast<char>(32 + in.Byte() % 224);
        break;
      case 5: {
        bytes += "\033[200~";
        for (int n = in.Byte() % 8; n > 0; --n) {
          const char c = Printable(in.Byte());
          bytes += c;
          typed += c;
        }
        bytes += "\033[201~";
        break;
      }
      case 6: bytes += "\033[" + Number(in) + ";" + Number(in) + ";" + Number(in) + "M"; break;
      default: bytes += AltForms[in.Byte() % std::size(AltForms)]; break;
    }
  }
  for (const std::size_t piece : {bytes.size() + 1, std::size_t{1}, std::size_t{3}}) {
    std::string got;
    for (const InputEvent& e : Decode(options, bytes, piece))
      if (e.typed && e.kind == InputEvent::Kind::Key) got += static_cast<char>(e.ch);
    if (got != typed) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Reader in{data, size};
  const std::uint8_t options = in.Byte();
  if (options & 1)
    Tokens(options, in);
  else
    RawBytes(options, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
