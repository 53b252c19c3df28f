/*
 * Gives a program stacked text windows, direct writes to screen cells and key reading, on a grid
 * and a console it does not own. OpenWindow saves what it will cover, with the cursor and the
 * console's spot, before it draws; CloseWindow puts back the newest save, so windows close in the
 * reverse of their opening order. Direct writes change cells and tell the console where the text
 * ended. Key reads loop over the console's input until something yields a key code.
 */
#include "screen/Toolkit.h"

#include <array>

#include "screen/Colours.h"

namespace {

struct BoxChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Indexed by style: blanks, single lines, double lines, double verticals with single horizontals,
// and single verticals with double horizontals.
constexpr std::array<BoxChars, 5> BoxStyles = {{
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 196, 179},
    {201, 187, 200, 188, 205, 186},
    {214, 183, 211, 189, 196, 186},
    {213, 184, 212, 190, 205, 179},
}};

constexpr std::uint8_t ShadowChar = 219;
constexpr std::uint8_t ShadowAttr = Attr(Black, Black);

// Styles 5 to 9 have the borders of 0 to 4, plus a shadow. A style outside 0 to 9 is itself the
// border character, so 42 draws a frame of asterisks.
BoxChars BoxFor(int style) {
  if (style >= 0 && style <= 4) return BoxStyles[style];
  if (style >= 5 && style <= 9) return BoxStyles[style - 5];
  const auto c = static_cast<std::uint8_t>(style);
  return {c, c, c, c, c, c};
}

// The shadow falls to the left, so a window in column 1 has no room for one.
bool Shadowed(int style, int left) { return style >= 5 && style <= 9 && left > 1; }

}  // namespace

Toolkit::Toolkit(Backend& backend, Grid& grid, Console& console)
    : backend_(backend), grid_(grid), console_(console), startCell_{' ', grid.at(grid.cursor).attr},
      startShape_(grid.cursorShape) {}

void Toolkit::Fill(OneBasedSpot spot, std::uint8_t ch, std::uint8_t attr) {
  if (Grid::Inside(spot)) grid_.at(spot) = Cell{ch, attr};
}

void Toolkit::OpenWindow(int left, int top, int right, int bottom, int fg, int bg, int style) {
  // A full stack is a toolkit error the program never reads.
  if (OpenWindows() >= MaxWindows) return;

  SavedWindow saved{left, top, right, bottom, {}, grid_.cursor, grid_.cursorShape, console_.Spot()};
  console_.SetSpot({.at = {.row = top + 1, .col = left + 1}});
  if (Shadowed(style, left)) {
    // The saved area grows to take in the shadow: a window over columns 5 to 20 and rows 3 to 8
    // saves columns 4 to 20 and rows 3 to 9.
    --saved.left;
    ++saved.bottom;
  }
  for (int row = saved.top; row <= saved.bottom; ++row)
    for (int col = saved.left; col <= saved.right; ++col) {
      const OneBasedSpot spot{.row = row, .col = col};
      // A spot off the screen still gets a placeholder, because CloseWindow finds the cells by
      // their order alone.
      saved.cells.push_back(Grid::Inside(spot) ? grid_.at(spot) : Cell{});
    }
  windows_.push_back(std::move(saved));

  const BoxChars box = BoxFor(style);
  const std::uint8_t attr = Attr(fg, bg);
  Fill({.row = top, .col = left}, box.topLeft, attr);
  for (int col = left + 1; col < right; ++col) Fill({.row = top, .col = col}, box.horizontal, attr);
  Fill({.row = top, .col = right}, box.topRight, attr);
  for (int row = top + 1; row < bottom; ++row) {
    Fill({.row = row, .col = left}, box.vertical, attr);
    Fill({.row = row, .col = right}, box.vertical, attr);
  }
  Fill({.row = bottom, .col = left}, box.bottomLeft, attr);
  for (int col = left + 1; col < right; ++col)
    Fill({.row = bottom, .col = col}, box.horizontal, attr);
  Fill({.row = bottom, .col = right}, box.bottomRight, attr);
  for (int row = top + 1; row < bottom; ++row)
    for (int col = left + 1; col < right; ++col) Fill({.row = row, .col = col}, ' ', attr);

  if (Shadowed(style, left)) {
    for (int row = top + 1; row <= bottom + 1; ++row)
      Fill({.row = row, .col = left - 1}, ShadowChar, ShadowAttr);
    for (int col = left; col <= right - 2; ++col)
      Fill({.row = bottom + 1, .col = col}, ShadowChar, ShadowAttr);
  }
}

void Toolkit::CloseWindow() {
  if (windows_.empty()) return;
  const SavedWindow& w = windows_.back();
  auto cell = w.cells.begin();
  // The iterator advances for spots off the screen too, in the row by row order of the save.
  for (int row = w.top; row <= w.bottom; ++row)
    for (int col = w.left; col <= w.right; ++col, ++cell)
      if (const OneBasedSpot spot{.row = row, .col = col}; Grid::Inside(spot))
        grid_.at(spot) = *cell;
  grid_.cursor = w.cursor;
  grid_.cursorShape = w.cursorShape;
  console_.SetSpot(w.spot);
  // Comes last, as w refers to the entry that this destroys.
  windows_.pop_back();
}

// Writes run on through screen memory like a video page: past column 80
// into the next row, and no further than the last cell.
void Toolkit::Write(OneBasedSpot from, std::string_view text, const std::uint8_t* attr) {
  if (!Grid::Inside(from)) return;
  const std::size_t start = Grid::IndexOf(from);
  // One call writes at most 80 characters. Twenty from column 71 fill columns 71 to 80, then 1 to
  // 10 of the next row.
  const std::size_t n = std::min<std::size_t>(text.size(), ScreenCols);
  std::size_t i = 0;
  for (; i < n && start + i < grid_.cells.size(); ++i) {
    Cell& c = grid_.cells[start + i];
    c.ch = static_cast<std::uint8_t>(text[i]);
    // Without an attribute the cell keeps its colours, which is how WritePlain works.
    if (attr) c.attr = *attr;
  }
  // The spot just after the text, held to the last cell when the text reaches the end of the
  // screen.
  const int end = static_cast<int>(std::min(start + i, grid_.cells.size() - 1));
  console_.NoteText({.row = end / ScreenCols + 1, .col = end % ScreenCols + 1});
}

void Toolkit::WriteAt(int col, int row, int fg, int bg, std::string_view text) {
  const std::uint8_t attr = Attr(fg, bg);
  Write({.row = row, .col = col}, text, &attr);
}

void Toolkit::WriteCentered(int row, int fg, int bg, std::string_view text) {
  // Ten characters start at column 35 and end at column 44.
  WriteAt(40 - static_cast<int>(text.size() / 2), row, fg, bg, text);
}

void Toolkit::WriteCenteredBetween(int left, int right, int row, int fg, int bg,
                                   std::string_view text) {
  const int width = right - left + 1;
  const int length = static_cast<int>(text.size());
  // Six characters between columns 11 and 30 have a width of 20 and start at 11 + 7 = 18. Text as
  // wide as the span or wider starts at the left edge and is not cut at the right.
  WriteAt(length >= width ? left : left + (width - length) / 2, row, fg, bg, text);
}

void Toolkit::WritePlain(int col, int row, std::string_view text) {
  Write({.row = row, .col = col}, text, nullptr);
}

KeyCode Toolkit::GetKeyCode() { return ReadKeyCode(false); }

// A double click gives one code: the driver's count of presses is read,
// and so emptied, after the reader's pause.
bool Toolkit::CountedIntoLastPress(InputEvent::Kind button) {
  const std::int64_t now = backend_.NowMs();
  // The time is not renewed here, so the span runs from the press that last gave a code, and
  // steady clicking still gets through. The other button starts a new span.
  if (button == lastButton_ && now - lastButtonAt_ <= PressCountMs) return true;
  lastButton_ = button;
  lastButtonAt_ = now;
  return false;
}

KeyCode Toolkit::ReadKeyCode(bool acceptPaste) {
  // A pointer resting where the last read left it gives no code; a move of
  // a cell or more gives one code, down before up before right before left.
  for (;;) {
    // A scan code still owed from an earlier key comes before new input.
    if (console_.ScanPending()) return {console_.TakePendingScan()};
    const auto e = console_.NextInput(-1);
    if (!e || (e->pasted && !acceptPaste)) continue;
    switch (e->kind) {
      case InputEvent::Kind::LeftButton:
        if (CountedIntoLastPress(e->kind)) continue;
        return {Key::LeftButton};
      case InputEvent::Kind::RightButton:
        if (CountedIntoLastPress(e->kind)) continue;
        return {Key::RightButton};
      case InputEvent::Kind::MouseMove:
        if (e->drow > 0) return {Key::MouseDown};
        if (e->drow < 0) return {Key::MouseUp};
        if (e->dcol > 0) return {Key::MouseRight};
        if (e->dcol < 0) return {Key::MouseLeft};
        continue;
      case InputEvent::Kind::Break: continue;  // the console has already ended the program
      case InputEvent::Kind::Key: break;
    }
    // Typed input keeps its character, whatever it is; otherwise a character of 0 means that the
    // scan code decides. A scan without a code is dropped and the wait goes on.
    if (e->typed) return {e->ch, true, e->pasted};
    if (e->ch != 0) return {e->ch};
    if (const auto code = CodeOfScan(e->scan)) return {*code};
  }
}

void Toolkit::WaitKeyOrTimeout(int ms) {
  const int steps = ms / 100;
  for (int i = 1; i < steps; ++i)
    if (console_.WaitForKey(100)) {
      // Takes the key that ended the wait, so that the next read does not return it.
      GetKeyCode();
      return;
    }
}

void Toolkit::CursorOn() { grid_.cursorShape = CursorShape::Underline; }
void Toolkit::CursorOff() { grid_.cursorShape = CursorShape::Hidden; }
void Toolkit::CursorBlock() { grid_.cursorShape = CursorShape::Block; }

void Toolkit::RestoreScreenMode() {
  // Blanks the screen in the colours found under the cursor when the toolkit was constructed.
  grid_.cells.fill(startCell_);
  grid_.cursor = {};
  grid_.cursorShape = startShape_;
}

void Toolkit::Beep() { backend_.Beep(); }
