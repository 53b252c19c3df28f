#pragma once
// Turns the bytes a terminal sends into the keys of a PC keyboard, with
// nothing but the bytes and the time they came, in two stages: first the
// bytes into the terminal's keys with their modifiers (the key strings
// of KeySequences, Esc before a key as Alt, characters in the locale's
// encoding), the mouse reports of modes 1006, 1000 and 1015 and bracketed
// pastes; then each key into a PC key (PcKeys). A sequence it does not
// know is dropped whole, never typed.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/InputEvent.h"
#include "screen/Spot.h"
#include "terminal/KeySequences.h"
#include "terminal/TerminalKey.h"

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
  // How long the rest of a character or of a control sequence begun may
  // take (a slow link splits them): only a lone Esc is ambiguous.
  static constexpr int RestOfSequenceMs = 1000;
  // A paste is typed only into a field and stops at its last cell, and
  // no field holds this many characters: the rest of a paste is dropped
  // as it arrives, so a paste of any size costs what a field can use.
  static constexpr std::size_t PastedCharactersKept = 256;

  TerminalDecoder(std::vector<KeyString> terminalKeys, Charset charset,
                  int escDelayMs = DefaultEscDelayMs);

  // Bytes that arrived at nowMs (a clock that only moves forward).
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // The next event; bytes held as the start of a sequence are settled
  // once the Esc delay (for Esc alone) or the wait for the rest of a
  // sequence has passed since the last byte came.
  std::optional<InputEvent> Next(std::int64_t nowMs);
  // What the first stage gives: a terminal's key, or a mouse action.
  using Input = std::variant<TerminalKey, InputEvent>;
  std::optional<Input> NextInput(std::int64_t nowMs);
  // When the bytes held will be settled; nullopt when none are, or when
  // only more bytes can settle them (inside a paste).
  std::optional<std::int64_t> SettleAt() const;

 private:
  struct Step;
  void Decode(bool settle);
  int SettleDelayMs() const;
  Step Parse(std::string_view b, bool settle);
  Step ParseEscape(std::string_view b, bool settle);
  Step ParseSequence(std::string_view b, bool settle);
  std::optional<TerminalKey> KeyOfSequence(const ControlSequence& s, bool csi) const;
  Step ParseCharacter(std::string_view b, bool settle, bool pasted) const;
  Step ParsePasted(std::string_view b);
  // A report's cell counts from 1.
  std::optional<InputEvent> Mouse(int button, OneBasedSpot cell, bool released);

  KeySequences sequences_;
  Charset charset_;
  int escDelayMs_;
  std::string held_;
  std::int64_t lastByteAt_ = 0;
  std::deque<Input> inputs_;
  bool inPaste_ = false;
  std::size_t pastedCharacters_ = 0;     // typed so far in this paste
  bool skipping_ = false;                // inside a sequence too long to be a key
  std::optional<OneBasedSpot> pointer_;  // the cell of the last mouse report
};
