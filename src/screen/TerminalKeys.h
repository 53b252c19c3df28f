#pragma once
// Turns what the terminal sends into the keys of a PC keyboard. ncurses
// decodes the keys that the terminal type names, and the alternates that
// terminals send whatever their TERM says; each becomes its character and
// scan code. Esc followed within the Esc delay by a letter is Alt and the
// letter.

#include <curses.h>

#include <optional>
#include <utility>
#include <vector>

#include "screen/InputEvent.h"

class TerminalKeys {
 public:
  // The mouse reports to ask ncurses for.
  static constexpr mmask_t MouseEvents = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED |
                                         BUTTON3_RELEASED | REPORT_MOUSE_POSITION;

  // After the terminal is set up.
  void Setup();
  // The next key or mouse action the terminal has sent, without waiting
  // beyond the Esc delay; nullopt when there is none yet.
  std::optional<InputEvent> Next();

 private:
  struct Raw {
    bool keyCode;  // a KEY_ code of ncurses, else a character
    wint_t value;
  };
  std::optional<Raw> Read();
  std::optional<Raw> ReadWithin(int ms);
  std::optional<InputEvent> FromChar(wint_t ch);
  std::optional<InputEvent> FromKeyCode(int code);
  std::optional<InputEvent> AfterEsc();
  std::optional<InputEvent> FromMouse();
  void SkipSequence();

  std::optional<Raw> held_;
  std::vector<std::pair<int, std::uint8_t>> extraKeys_;  // codes ncurses makes up at start
  std::optional<std::pair<int, int>> pointer_;           // the cell of the last mouse report
  bool leftDown_ = false, rightDown_ = false;
};
