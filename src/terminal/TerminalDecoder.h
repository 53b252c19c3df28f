#pragma once
// Turns the bytes a terminal sends into the keys of a PC keyboard, with
// nothing but the bytes and the time they came: the terminal type's own key
// strings first, then the encodings terminals send whatever their type
// says (xterm in normal and application mode, VT220 and the Linux console,
// rxvt, screen and tmux, konsole, VTE), Esc before a key as Alt, the
// mouse reports of modes 1006, 1000 and 1015, and bracketed pastes. A
// sequence it does not know is dropped whole, never typed.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/InputEvent.h"

// One key as the terminal type names it.
struct KeyString {
  std::string bytes;
  InputEvent event;
};

// How the locale reads bytes beyond ASCII as characters: UTF-8, or one
// character a byte (0 for a byte that is none).
struct Charset {
  bool utf8 = true;
  std::array<char32_t, 256> single{};
};

class TerminalDecoder {
 public:
  // How long the bytes after an Esc may take to come: a lone Esc within
  // this time of what follows is Alt with it.
  static constexpr int DefaultEscDelayMs = 40;

  TerminalDecoder(std::vector<KeyString> terminalKeys, Charset charset,
                  int escDelayMs = DefaultEscDelayMs);

  // Bytes that arrived at nowMs (a clock that only moves forward).
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // The next event; bytes held as the start of a sequence are settled
  // once the Esc delay has passed since the last byte came.
  std::optional<InputEvent> Next(std::int64_t nowMs);
  // When the bytes held will be settled; nullopt when none are, or when
  // only more bytes can settle them (inside a paste).
  std::optional<std::int64_t> SettleAt() const;

 private:
  struct Step;
  void Decode(bool settle);
  Step Parse(std::string_view b, bool settle);
  Step ParseEscape(std::string_view b, bool settle);
  Step ParseCsi(std::string_view b, bool settle);
  Step ParseCharacter(std::string_view b, bool settle, bool pasted) const;
  Step ParsePasted(std::string_view b) const;
  std::optional<InputEvent> Mouse(int button, int col, int row, bool released);

  std::vector<KeyString> terminalKeys_;
  Charset charset_;
  int escDelayMs_;
  std::string held_;
  std::int64_t lastByteAt_ = 0;
  std::deque<InputEvent> events_;
  bool inPaste_ = false;
  bool skipping_ = false;                       // inside a sequence too long to be a key
  std::optional<std::pair<int, int>> pointer_;  // the cell of the last mouse report
};
