#pragma once
// The text-screen toolkit: stacked windows that save what lies beneath
// them, direct coloured writes, the key reader that folds the mouse into
// key codes, the timed wait, cursor shapes and the one-line field editor.

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "screen/Backend.h"
#include "screen/Console.h"
#include "screen/Grid.h"
#include "screen/KeyCodes.h"

// One code of the key reader, and whether it is a character typed as
// such: then its byte is the character (é is 130), never the key or mouse
// action with that code (130, the pointer moved left).
struct KeyCode {
  std::uint8_t code = 0;
  bool typed = false;   // code 0: a character code page 437 lacks
  bool pasted = false;  // typed, as part of a paste

  // This is the key with that code, not a character typed.
  bool Is(std::uint8_t key) const { return !typed && code == key; }
};

class Toolkit {
 public:
  static constexpr int MaxWindows = 10;

  Toolkit(Backend& backend, Grid& grid, Console& console);

  // style 0..4 draws a frame (0 spaces, 1 single, 2 double, 3 double
  // sides, 4 double top and bottom), 5..9 the same frame with a shadow to
  // the left and below (none at column 1); any other value is the byte the
  // whole border is made of.
  void OpenWindow(int left, int top, int right, int bottom, int fg, int bg, int style);
  void CloseWindow();
  int OpenWindows() const { return static_cast<int>(windows_.size()); }

  void WriteAt(int col, int row, int fg, int bg, std::string_view text);
  void WriteCentered(int row, int fg, int bg, std::string_view text);
  void WriteCenteredBetween(int left, int right, int row, int fg, int bg, std::string_view text);
  void WritePlain(int col, int row, std::string_view text);

  // The next key or mouse action; a paste is dropped.
  KeyCode GetKeyCode();
  void WaitKeyOrTimeout(int ms);

  void CursorOn();
  void CursorOff();
  void CursorBlock();
  void RestoreScreenMode();
  void Beep();

  // Edits text in place on one row; stores it only when the edit ends with
  // Enter or the left button. Built in EditField.cpp, the rest in Toolkit.cpp.
  void EditField(int col, int row, int width, TextRef text);

 private:
  struct SavedWindow {
    int left, top, right, bottom;
    std::vector<Cell> cells;
    OneBasedSpot cursor;
    CursorShape cursorShape;
    Console::ReadingSpot spot;
  };
  KeyCode ReadKeyCode(bool acceptPaste);
  bool CountedIntoLastPress(InputEvent::Kind button);
  void Write(OneBasedSpot from, std::string_view text, const std::uint8_t* attr);
  void Fill(OneBasedSpot spot, std::uint8_t ch, std::uint8_t attr);

  Backend& backend_;
  Grid& grid_;
  Console& console_;
  std::vector<SavedWindow> windows_;
  Cell startCell_;
  CursorShape startShape_;
  // A button's presses within this time of its code count into that code,
  // as a mouse driver's press count does over the reader's pause.
  static constexpr int PressCountMs = 200;
  InputEvent::Kind lastButton_ = InputEvent::Kind::Key;
  std::int64_t lastButtonAt_ = 0;
};
