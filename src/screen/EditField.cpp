/*
 * Edits one text inside a field of fixed width. EditField runs the loop: each key goes through
 * Apply, which changes the WorkingField and says in a KeyEffect whether to redraw, beep or end.
 * The caller's text changes only on Store, so giving up needs no undo.
 */
#include <cstdint>
#include <string>

#include "base/TextHelpers.h"
#include "screen/Colours.h"
#include "screen/KeyCodes.h"
#include "screen/Toolkit.h"

namespace {

constexpr char FillChar = static_cast<char>(250);

// What one edit holds while it runs. The cursor is 1-based and never
// stands further right than just after the text.
struct WorkingField {
  std::string text;
  int width;
  int cursor;
  bool insert = false;
  bool pasteFull = false;  // a paste has reached the last cell: the rest of it is dropped

  // A longer start is cut to the width. AfterText reads text and width, so both must be declared
  // before cursor.
  WorkingField(std::string_view start, int w)
      : text(start.substr(0, static_cast<std::size_t>(w))), width(w), cursor(AfterText()) {}

  int length() const { return static_cast<int>(text.size()); }
  // In width 8, "ABC" gives 4; a full text gives 8, on its last character, since no cell follows.
  int AfterText() const { return length() < width ? length() + 1 : width; }
  std::size_t at() const { return static_cast<std::size_t>(cursor - 1); }

  // Outside insert mode a character replaces the one under the cursor. At the last cell the cursor
  // stays, so pasteFull stops a paste there: "ABCD" into an empty field of width 3 leaves "ABC",
  // not "ABD".
  void Type(char c, bool pasted) {
    if (pasted && pasteFull) return;
    if (insert) {
      if (length() >= width) return;  // full: dropped, without a beep
      text.insert(at(), 1, c);
    } else if (cursor > length()) {
      text.push_back(c);
    } else {
      text[at()] = c;
    }
    if (cursor < width)
      ++cursor;
    else if (pasted)
      pasteFull = true;
  }
};

enum class Outcome { Going, Store, Keep };

struct KeyEffect {
  Outcome outcome = Outcome::Going;
  bool redraw = false;
  bool beep = false;
};

// A character typed as such is only ever typed into the text.
KeyEffect TypeCharacter(WorkingField& f, KeyCode key) {
  // This also refuses byte 0, which stands for a character the code page lacks.
  if (key.code < Key::FirstPrintable) return {Outcome::Going, false, true};
  f.Type(static_cast<char>(key.code), key.pasted);
  return {Outcome::Going, true};
}

KeyEffect Apply(WorkingField& f, KeyCode key) {
  using namespace Key;
  // A key that is not pasted ends the paste, so the next one starts afresh.
  if (!key.pasted) f.pasteFull = false;
  // Must come before the switch, as a typed byte may equal a key's code, such as 203 for Left.
  if (key.typed) return TypeCharacter(f, key);
  const std::uint8_t code = key.code;
  switch (code) {
    case Enter:
    case LeftButton: return {Outcome::Store};
    case Esc:
    case RightButton: return {Outcome::Keep};
    case Left:
    case MouseLeft:
      if (f.cursor > 1) --f.cursor;
      return {};
    case Right:
    case MouseRight:
      // The cursor may go one cell past the text, but not past the field.
      if (f.cursor < f.width && f.cursor <= f.length()) ++f.cursor;
      return {};
    case Home: f.cursor = 1; return {};
    case End:
      if (f.cursor < f.width) f.cursor = f.AfterText();
      return {};
    case Ins: f.insert = !f.insert; return {};
    case Del:
      if (f.cursor > f.length()) return {};
      f.text.erase(f.at(), 1);
      return {Outcome::Going, true};
    case Backspace:
      if (f.cursor == 1) return {};
      --f.cursor;
      f.text.erase(f.at(), 1);
      return {Outcome::Going, true};
    case AltD:
      f.text.clear();
      f.cursor = 1;
      return {Outcome::Going, true};
    case MouseUp:
    case MouseDown: return {};
    default:
      // Codes above 126 that have no case beep and leave the text alone.
      if (code > LastPrintable) return {Outcome::Going, false, true};
      return TypeCharacter(f, key);
  }
}

}  // namespace

void Toolkit::EditField(int col, int row, int width, TextRef text) {
  WorkingField field(text.view(), width);
  const OneBasedSpot savedCursor = grid_.cursor;
  const CursorShape savedShape = grid_.cursorShape;

  const auto draw = [&](std::string_view shown) {
    WriteAt(col, row, Black, LightGrey, PadToWidth(shown, width, FillChar));
  };
  CursorOn();
  draw(field.text);
  console_.GotoXY(col + field.cursor - 1, row);

  Outcome outcome = Outcome::Going;
  while (outcome == Outcome::Going) {
    const bool wasInsert = field.insert;
    const KeyEffect effect = Apply(field, ReadKeyCode(true));
    outcome = effect.outcome;
    if (effect.beep) Beep();
    if (effect.redraw) draw(field.text);
    if (field.insert != wasInsert) field.insert ? CursorBlock() : CursorOn();
    console_.GotoXY(col + field.cursor - 1, row);
  }
  if (outcome == Outcome::Store) text.assign(field.text);

  // Drawn from the caller's text after any store, so a cancelled edit shows the old text again.
  draw(text.view());
  grid_.cursor = savedCursor;
  grid_.cursorShape = savedShape;
}
