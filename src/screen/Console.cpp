/*
 * Draws text into the shared grid as a PC console would and turns backend events into keys. Input
 * comes through NextInput, which gives back a held key first and otherwise shows the grid before
 * it asks the backend. pendingScan_ and heldKey_ carry a half-read or peeked key from one call to
 * the next, so each reader must take or clear them. A Break leaves through Halt as an exception,
 * from a wait or from a write.
 */
#include "screen/Console.h"

#include <algorithm>
#include <string>

#include "base/RunTimeError.h"
#include "screen/KeyCodes.h"

Console::Console(Backend& backend, Grid& grid, bool screenReader)
    : backend_(backend), grid_(grid), screenReader_(screenReader),
      // The console starts in the colours under the cursor, blink bit off.
      attr_(static_cast<std::uint8_t>(grid.at(grid.cursor).attr & 0x7F)) {}

void Console::ClearScreen() {
  // The blanks take the current colours, so a background set beforehand fills the whole screen.
  grid_.cells.fill(Cell{' ', attr_});
  grid_.cursor = {};
  spot_ = {};
}

void Console::GotoXY(int col, int row) {
  const OneBasedSpot spot{.row = row, .col = col};
  // A place outside the screen leaves the cursor where it was; Grid::at checks no range, so the
  // cursor must stay inside.
  if (Grid::Inside(spot)) grid_.cursor = spot;
}

void Console::SetTextColor(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | (colour & 0x0F));
}

void Console::SetTextBackground(int colour) {
  // Only three bits are kept, so the blink bit stays off: background 9 on attribute 0x07 gives
  // 0x17.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x0F) | ((colour & 0x07) << 4));
}

void Console::Present() {
  Grid withSpot;
  const Grid* shown = &grid_;
  if (screenReader_ && grid_.cursorShape == CursorShape::Hidden) {
    // The reading spot goes into a copy, so that the program's own cursor stays hidden in grid_.
    withSpot = grid_;
    withSpot.cursor = spot_.at;
    withSpot.cursorShape = CursorShape::Underline;
    shown = &withSpot;
  }
  // Without everShown_ a first screen equal to a default Grid would not be shown.
  if (everShown_ && shown_ == *shown) return;
  backend_.Present(*shown);
  shown_ = *shown;
  everShown_ = true;
}

void Console::NoteText(OneBasedSpot end) {
  if (spot_.pinned) return;
  // Text that fills column 80 ends at column 81, which is brought back to 80.
  spot_.at = {.row = std::min(end.row, ScreenRows), .col = std::min(end.col, ScreenCols)};
}

void Console::PinReadingSpot(OneBasedSpot spot) { spot_ = {.at = spot, .pinned = true}; }

std::optional<InputEvent> Console::NextInput(int timeoutMs) {
  if (heldKey_) {
    const InputEvent e = *heldKey_;
    heldKey_.reset();
    return e;
  }
  Present();
  const auto e = backend_.NextEvent(timeoutMs);
  if (e && e->kind == InputEvent::Kind::Break) Halt(e->cause);
  return e;
}

bool Console::WaitForKey(int timeoutMs) {
  if (pendingScan_ != 0 || heldKey_) return true;
  // One fixed deadline, so that dropped mouse moves and pastes do not lengthen the wait.
  const std::int64_t deadline = backend_.NowMs() + timeoutMs;
  for (;;) {
    const std::int64_t left = deadline - backend_.NowMs();
    if (left <= 0) return false;
    const auto e = NextInput(static_cast<int>(left));
    if (!e) return false;
    if (e->kind == InputEvent::Kind::Key && !e->pasted) {
      heldKey_ = e;
      return true;
    }
  }
}

InputEvent Console::NextKey(bool acceptPaste) {
  for (;;) {
    const auto e = NextInput(-1);
    if (e && e->kind == InputEvent::Kind::Key && (acceptPaste || !e->pasted)) return *e;
  }
}

std::uint8_t Console::TakePendingScan() {
  const std::uint8_t scan = pendingScan_;
  pendingScan_ = 0;
  return scan;
}

void Console::DiscardTypedAhead() {
  pendingScan_ = 0;
  heldKey_.reset();
  // A zero timeout takes only what has already arrived; the first nullopt ends the loop.
  while (NextInput(0)) {
  }
}

std::uint8_t Console::ReadRawKey() {
  CheckBreak();
  if (pendingScan_ != 0) return TakePendingScan();
  const InputEvent key = NextKey(false);
  // The Up key gives 0 now and its scan code 72 on the next call.
  if (key.ch == 0) pendingScan_ = key.scan;
  return key.ch;
}

void Console::CheckBreak() {
  if (backend_.BreakPending()) Halt(backend_.PendingBreakCause());
}

void Console::Halt(BreakCause cause) {
  // Put is used because WriteConsole would check the still pending Break and come back here.
  for (const char c : std::string_view("^C\r\n")) Put(static_cast<std::uint8_t>(c));
  throw cause == BreakCause::HangUp ? RunTimeError::HangUp() : RunTimeError::Break();
}

void Console::LineFeed() {
  if (grid_.cursor.row < ScreenRows) {
    ++grid_.cursor.row;
    return;
  }
  // On the last row the text moves up instead of the cursor; the copy may overlap because it runs
  // towards lower addresses.
  std::copy(grid_.cells.begin() + ScreenCols, grid_.cells.end(), grid_.cells.begin());
  std::fill(grid_.cells.end() - ScreenCols, grid_.cells.end(), Cell{' ', attr_});
}

void Console::Put(std::uint8_t byte) {
  switch (byte) {
    case 7: backend_.Beep(); return;
    case 8:
      if (grid_.cursor.col > 1) --grid_.cursor.col;
      return;
    case 13: grid_.cursor.col = 1; return;
    case 10: LineFeed(); return;
    default:
      grid_.at(grid_.cursor) = Cell{byte, attr_};
      // Filling column 80 wraps at once, so a character in the bottom right cell scrolls the
      // screen.
      if (++grid_.cursor.col > ScreenCols) {
        grid_.cursor.col = 1;
        LineFeed();
      }
      NoteText(grid_.cursor);
  }
}

void Console::WriteConsole(std::string_view text) {
  CheckBreak();
  for (const char c : text) Put(static_cast<std::uint8_t>(c));
}

void Console::WriteConsole(long number, int width) {
  std::string digits = std::to_string(number);
  // 42 in width 5 gets three blanks; a longer number is written whole.
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  WriteConsole(digits);
}

void Console::WriteConsoleLine(std::string_view text) {
  WriteConsole(text);
  WriteConsole("\r\n");
}

void Console::WriteConsoleLine(long number, int width) {
  WriteConsole(number, width);
  WriteConsole("\r\n");
}

std::string Console::ReadConsoleLine() {
  CheckBreak();
  // A scan code left by ReadRawKey would otherwise turn up in a raw read after this line.
  pendingScan_ = 0;
  std::string line;
  auto removeLast = [&] {
    if (line.empty()) return;
    line.pop_back();
    WriteConsole("\b \b");
  };
  auto append = [&](char c) {
    // At 126 characters more are dropped, without echo.
    if (line.size() >= MaxLine) return;
    line.push_back(c);
    WriteConsole(std::string_view(&c, 1));
  };
  for (;;) {
    const InputEvent key = NextKey(true);
    if (key.ch == 0) continue;  // extended keys, and characters without a byte, do nothing here
    // Typed characters are tested first, so none of them can act as an editing key.
    if (key.typed) {
      append(static_cast<char>(key.ch));
      continue;
    }
    switch (key.ch) {
      case Key::Enter:
        WriteConsole("\r\n");
        lastLine_ = line;
        return line;
      case Key::Backspace:
      case Key::CtrlS: removeLast(); break;
      case Key::Esc:
      case Key::CtrlA:
        while (!line.empty()) removeLast();
        break;
      // Recalls the previous line by position: after "HE", with "HELP" before, it adds "L"; CtrlF
      // adds "LP".
      case Key::CtrlD:
        if (line.size() < lastLine_.size()) append(lastLine_[line.size()]);
        break;
      case Key::CtrlF:
        while (line.size() < lastLine_.size() && line.size() < MaxLine)
          append(lastLine_[line.size()]);
        break;
      default:
        if (key.ch >= Key::FirstPrintable) append(static_cast<char>(key.ch));
    }
  }
}
