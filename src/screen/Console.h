#pragma once
// The console: the screen clear, the cursor, the console colours, the raw
// key reader with its pending scan code, the writer that obeys control
// bytes and scrolls, and the line reader. It is also the one place that
// waits for input, so the screen is shown there and Ctrl-Break is met.
// For a screen reader, which follows the cursor, it keeps the spot the user
// reads next; in the screen-reader mode a hidden cursor is shown there
// (the screen the program draws is the same either way).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/Backend.h"
#include "screen/Grid.h"

class Console {
 public:
  static constexpr std::size_t MaxLine = 126;

  // Just after the last text written; or where a menu pinned it, until the
  // screen is cleared or a window opens or closes.
  struct ReadingSpot {
    OneBasedSpot at;
    bool pinned = false;
  };

  Console(Backend& backend, Grid& grid, bool screenReader = false);

  void ClearScreen();
  void GotoXY(int col, int row);
  void SetTextColor(int colour);
  void SetTextBackground(int colour);
  std::uint8_t TextAttr() const { return attr_; }

  // One key without echo: its byte, or 0 for an extended key whose scan
  // code then waits for the next read of any kind. A paste is dropped.
  std::uint8_t ReadRawKey();

  void WriteConsole(std::string_view text);
  // A number in decimal, right-aligned in width columns when it is shorter.
  void WriteConsole(long number, int width = 0);
  void WriteConsoleLine(std::string_view text = {});
  void WriteConsoleLine(long number, int width = 0);

  // One line typed at the cursor with echo, ended by Enter; a paste goes
  // into it too.
  std::string ReadConsoleLine();

  // For the toolkit's key reader: the next input of any kind, the screen
  // shown first; a Break ends the program here.
  std::optional<InputEvent> NextInput(int timeoutMs);
  // Waits up to timeoutMs for a key (mouse input and pastes meanwhile are dropped);
  // the key stays to be read.
  bool WaitForKey(int timeoutMs);
  bool ScanPending() const { return pendingScan_ != 0; }
  std::uint8_t TakePendingScan();
  // Drops every key already typed, a pending scan code too, so that the
  // next read waits for a key pressed from now on; a Break among them
  // still ends the program.
  void DiscardTypedAhead();

  // Shows the screen, when it changed since it was last shown.
  void Present();

  // Text was written that ends just before end.
  void NoteText(OneBasedSpot end);
  void PinReadingSpot(OneBasedSpot spot);
  ReadingSpot Spot() const { return spot_; }
  void SetSpot(ReadingSpot spot) { spot_ = spot; }

 private:
  void Put(std::uint8_t byte);
  void LineFeed();
  void CheckBreak();
  [[noreturn]] void Halt(BreakCause cause);
  // The next key; the characters of a paste only where it is accepted.
  InputEvent NextKey(bool acceptPaste);

  Backend& backend_;
  Grid& grid_;
  bool screenReader_;
  ReadingSpot spot_;
  Grid shown_;
  bool everShown_ = false;
  std::uint8_t attr_;
  std::uint8_t pendingScan_ = 0;
  std::optional<InputEvent> heldKey_;
  std::string lastLine_;
};
