#include "terminal/TerminalDecoder.h"

#include <string>
#include <utility>

#include "base/Utf8.h"
#include "terminal/PcKeys.h"

namespace {

constexpr char Esc = '\033';
constexpr std::string_view PasteEnd = "\033[201~";

using K = TerminalKey;

// Modifiers from a sequence's parameter on the key its plain string names;
// a character keeps what it is.
std::optional<K> WithModifiers(const K* key, int parameter) {
  if (!key) return std::nullopt;
  K k = *key;
  if (k.kind == K::Kind::Named) k.modifiers |= ModifiersOfParameter(parameter);
  return k;
}

K Pasted(char32_t c) {
  K key = K::Character(c);
  key.pasted = true;
  return key;
}

// Esc before a key that itself begins with Esc: Alt with a named key, a
// mouse action as it is; a PC has no code for Alt with the others.
std::optional<TerminalDecoder::Input> AltWith(std::optional<TerminalDecoder::Input> input) {
  if (!input) return input;
  K* key = std::get_if<K>(&*input);
  if (!key) return input;
  if (key->kind != K::Kind::Named) return std::nullopt;
  key->modifiers |= Modifier::Alt;
  return input;
}

}  // namespace

struct TerminalDecoder::Step {
  std::size_t length = 0;  // 0: the bytes so far may still become a sequence
  std::optional<Input> input = std::nullopt;
  std::optional<bool> paste = std::nullopt;  // a paste begins or ends
};

TerminalDecoder::TerminalDecoder(std::vector<KeyString> terminalKeys, Charset charset,
                                 int escDelayMs)
    : sequences_(std::move(terminalKeys)), charset_(charset), escDelayMs_(escDelayMs) {}

void TerminalDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  held_.append(bytes);
  lastByteAt_ = nowMs;
  Decode(false);
}

std::optional<TerminalDecoder::Input> TerminalDecoder::NextInput(std::int64_t nowMs) {
  if (inputs_.empty() && !held_.empty() && nowMs - lastByteAt_ >= SettleDelayMs()) Decode(true);
  if (inputs_.empty()) return std::nullopt;
  const Input in = inputs_.front();
  inputs_.pop_front();
  return in;
}

std::optional<InputEvent> TerminalDecoder::Next(std::int64_t nowMs) {
  while (const std::optional<Input> in = NextInput(nowMs)) {
    if (const auto* event = std::get_if<InputEvent>(&*in)) return *event;
    if (const auto key = PcKey(std::get<K>(*in))) return key;
  }
  return std::nullopt;
}

std::optional<std::int64_t> TerminalDecoder::SettleAt() const {
  if (held_.empty() || inPaste_) return std::nullopt;  // only more bytes settle a paste's
  return lastByteAt_ + SettleDelayMs();
}

int TerminalDecoder::SettleDelayMs() const {
  const bool escOnly = held_.find_first_not_of(Esc) == std::string::npos;
  return escOnly ? escDelayMs_ : RestOfSequenceMs;
}

void TerminalDecoder::Decode(bool settle) {
  std::size_t at = 0;
  while (at < held_.size()) {
    const Step s = Parse(std::string_view{held_}.substr(at), settle);
    if (s.length == 0) break;
    if (s.input) inputs_.push_back(*s.input);
    if (s.paste) {
      inPaste_ = *s.paste;
      pastedCharacters_ = 0;
    }
    at += s.length;
  }
  held_.erase(0, at);
}

TerminalDecoder::Step TerminalDecoder::Parse(std::string_view b, bool settle) {
  const auto c = static_cast<unsigned char>(b[0]);
  // The rest of a sequence too long to be a key, up to its final byte.
  if (skipping_) {
    if (c >= 0x20 && c <= 0x3F) return {1};
    skipping_ = false;
    if (c >= 0x40 && c <= 0x7E) return {1};
  }
  if (inPaste_) return ParsePasted(b);
  if (c == Esc) return ParseEscape(b, settle);
  if (c < 0x20 || c == 0x7F) return {1, K::Control(c)};
  if (c < 0x80) return {1, K::Character(c)};
  return ParseCharacter(b, settle, false);
}

// A character beyond ASCII, in the locale's encoding.
TerminalDecoder::Step TerminalDecoder::ParseCharacter(std::string_view b, bool settle,
                                                      bool pasted) const {
  std::optional<char32_t> ch;
  std::size_t length = 1;
  if (charset_.utf8) {
    const Utf8Character u = DecodeUtf8(b);
    if (u.length == 0 && !settle) return {};
    length = u.length == 0 ? b.size() : u.length;
    ch = u.ch;
  } else if (const char32_t single = charset_.single[static_cast<unsigned char>(b[0])]) {
    ch = single;
  }
  K key = K::Character(ch.value_or(0));
  key.pasted = pasted;
  return {length, key};
}

// Inside a paste only characters are typed: a key sequence (a mouse
// report too) is dropped whole, and an Esc, a line end or another control
// byte alone. Only more bytes settle what it holds: a paste ends with its
// end mark, however slowly that comes.
TerminalDecoder::Step TerminalDecoder::ParsePasted(std::string_view b) {
  if (b.starts_with(PasteEnd)) return {PasteEnd.size(), std::nullopt, false};
  if (PasteEnd.starts_with(b)) return {};
  const auto c = static_cast<unsigned char>(b[0]);
  if (c == Esc && b.size() >= 2 && (b[1] == '[' || b[1] == 'O')) {
    const Step sequence = ParseSequence(b, false);
    return {sequence.length};
  }
  if (c == Esc && b.size() == 1) return {};
  if (c < 0x20 || c == 0x7F) return {1};
  Step typed = c >= 0x80 ? ParseCharacter(b, false, true) : Step{1, Pasted(c)};
  if (typed.length != 0 && pastedCharacters_++ >= PastedCharactersKept) typed.input.reset();
  return typed;
}

TerminalDecoder::Step TerminalDecoder::ParseEscape(std::string_view b, bool settle) {
  if (b.size() == 1) return settle ? Step{1, K::Control(Key::Esc)} : Step{};

  const KeySequences::Match known = sequences_.Longest(b);
  if (known.longerMayCome && !settle) return {};
  if (known.longest) return {known.longest->bytes.size(), known.longest->key};

  const char second = b[1];
  if (second == '[' || second == 'O') return ParseSequence(b, settle);
  if (second == Esc) {
    if (b.size() >= 3 && b[2] == Esc) return {2};  // Alt+Esc, no code
    const Step inner = ParseEscape(b.substr(1), settle);
    if (inner.length == 0) return {};
    return {inner.length + 1, AltWith(inner.input), inner.paste};
  }
  const auto c = static_cast<unsigned char>(second);
  if (c < 0x20 || c == 0x7F) return {2};  // Alt+Enter, Alt+Tab, Alt+Backspace: no code
  if (c >= 0x80) {
    const Step ch = ParseCharacter(b.substr(1), settle, false);
    if (ch.length == 0) return {};
    return {ch.length + 1};  // Alt with a letter a PC keyboard does not have
  }
  return {2, K::Character(c, Modifier::Alt)};
}

// A control sequence after Esc [ or Esc O that no key string begins.
TerminalDecoder::Step TerminalDecoder::ParseSequence(std::string_view b, bool settle) {
  const bool csi = b[1] == '[';
  if (b.size() == 2) {
    if (!settle) return {};
    return csi ? Step{2} : Step{2, K::Character('O', Modifier::Alt)};  // Alt+[ has no code
  }
  // X10 mouse report: the button, column and row, each plus 32.
  if (csi && b[2] == 'M') {
    if (b.size() < 6) return settle ? Step{b.size()} : Step{};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[i]) - 32; };
    return {6, Mouse(byte(3), {.row = byte(5), .col = byte(4)}, false)};
  }
  const ControlSequence s = ScanControlSequence(b);
  switch (s.state) {
    case ControlSequence::State::TooLong: skipping_ = true; return {s.length};
    case ControlSequence::State::Unfinished: return settle ? Step{s.length} : Step{};
    case ControlSequence::State::Broken: return {s.length};  // what follows is read anew
    case ControlSequence::State::Whole: break;
  }
  if (!s.intermediates.empty()) return {s.length};  // no key has them
  if (csi) {
    if (s.parameters.starts_with('<') && (s.final == 'M' || s.final == 'm')) {
      const std::vector<int> n = Numbers(s.parameters.substr(1));
      if (n.size() != 3) return {s.length};
      return {s.length, Mouse(n[0], {.row = n[2], .col = n[1]}, s.final == 'm')};
    }
    const std::vector<int> n = Numbers(s.parameters);
    if (n.empty()) return {s.length};
    if (s.final == 'M' && n.size() == 3)
      return {s.length, Mouse(n[0] - 32, {.row = n[2], .col = n[1]}, false)};
    if (s.final == '~' && n.size() == 1 && n[0] == 200) return {s.length, std::nullopt, true};
  }
  const std::optional<K> key = KeyOfSequence(s, csi);
  if (!key) return {s.length};
  return {s.length, *key};
}

// The key a sequence with parameters sends: its plain string's, with the
// modifiers of its parameter (or, after a number, of rxvt's final byte).
std::optional<TerminalKey> TerminalDecoder::KeyOfSequence(const ControlSequence& s,
                                                          bool csi) const {
  const std::vector<int> n = Numbers(s.parameters);
  if (!csi)
    return WithModifiers(sequences_.Exact(std::string("\033O") + s.final),
                         n.empty() ? 1 : n.back());
  int parameter = n.size() >= 2 ? n[1] : 1;
  switch (s.final) {
    case '$': parameter = 2; break;  // rxvt: Shift
    case '^': parameter = 5; break;  // rxvt: Control
    case '@': parameter = 6; break;  // rxvt: Control and Shift
    case '~': break;
    default:
      if (n.size() > 2 || (n.size() == 2 && n[0] != 1)) return std::nullopt;
      return WithModifiers(sequences_.Exact(std::string("\033[") + s.final), parameter);
  }
  return WithModifiers(sequences_.Exact("\033[" + std::to_string(n[0]) + "~"), parameter);
}

// A press gives its button and a motion report from another cell the
// move; releases, the wheel and the other buttons give nothing.
std::optional<InputEvent> TerminalDecoder::Mouse(int button, OneBasedSpot cell, bool released) {
  const auto last = std::exchange(pointer_, cell);
  if (button < 0 || (button & (64 | 128))) return std::nullopt;
  if (button & 32) {
    if (!last || *last == cell) return std::nullopt;
    return InputEvent::Move(cell.col - last->col, cell.row - last->row);
  }
  if (released) return std::nullopt;
  switch (button & 3) {
    case 0: return InputEvent::Mouse(InputEvent::Kind::LeftButton);
    case 2: return InputEvent::Mouse(InputEvent::Kind::RightButton);
    default: return std::nullopt;
  }
}
