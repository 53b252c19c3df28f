#pragma once
// What a backend delivers: a key of a PC keyboard (a character byte, or 0
// and a scan code for an extended key), a character typed as such, a mouse
// action, or Ctrl-Break.

#include <cstdint>

#include "screen/KeyCodes.h"

// Ctrl-Break is the user's own wish to stop; a hang-up (the terminal gone,
// its input ended, or the system asking the program to end) is not.
enum class BreakCause : std::uint8_t { CtrlBreak, HangUp };

struct InputEvent {
  enum class Kind : std::uint8_t { Key, LeftButton, RightButton, MouseMove, Break };

  Kind kind = Kind::Key;
  std::uint8_t ch = 0;     // Key: the character byte, 0 for an extended key
  std::uint8_t scan = 0;   // Key: the scan code of an extended key
  int dcol = 0, drow = 0;  // MouseMove: cells moved right and down
  // Key: a character typed as a character, whose byte is never a key's
  // code; ch 0 for one that code page 437 has no byte for (it is refused).
  bool typed = false;
  bool pasted = false;                       // typed, as part of a paste
  BreakCause cause = BreakCause::CtrlBreak;  // Break

  static InputEvent Char(std::uint8_t c) { return {Kind::Key, c, 0, 0, 0}; }
  static InputEvent Extended(std::uint8_t scanCode) { return {Kind::Key, 0, scanCode, 0, 0}; }
  static InputEvent Typed(std::uint8_t c, bool inPaste = false) {
    InputEvent e = Char(c);
    e.typed = true;
    e.pasted = inPaste;
    return e;
  }
  static InputEvent Mouse(Kind k) { return {k, 0, 0, 0, 0}; }
  static InputEvent Move(int dc, int dr) { return {Kind::MouseMove, 0, 0, dc, dr}; }
  static InputEvent CtrlBreak() { return {Kind::Break, 0, 0, 0, 0}; }
  static InputEvent HangUp() {
    InputEvent e = CtrlBreak();
    e.cause = BreakCause::HangUp;
    return e;
  }

  bool operator==(const InputEvent&) const = default;
};

// The scan code of a letter key (Alt+letter sends it), 0 for a non-letter.
std::uint8_t LetterScan(char letter);
