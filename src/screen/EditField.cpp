#include <cstdint>
#include <string>

#include "screen/Colours.h"
#include "screen/Toolkit.h"

namespace {

constexpr char FillChar = static_cast<char>(250);

namespace Code {
constexpr std::uint8_t Backspace = 8, Enter = 13, Esc = 27, FirstPrintable = 32,
                       LastPrintable = 126, MouseUp = 128, MouseDown = 129, MouseLeft = 130,
                       MouseRight = 131, RightButton = 132, LeftButton = 133, AltD = 160,
                       Home = 199, Left = 203, Right = 205, End = 207, Ins = 210, Del = 211;
}  // namespace Code

// What one edit holds while it runs. The cursor is 1-based and never
// stands further right than just after the text.
struct WorkingField {
  std::string text;
  int width;
  int cursor;
  bool insert = false;

  WorkingField(std::string_view start, int w)
      : text(start.substr(0, static_cast<std::size_t>(w))), width(w), cursor(AfterText()) {}

  int length() const { return static_cast<int>(text.size()); }
  int AfterText() const { return length() < width ? length() + 1 : width; }
  std::size_t at() const { return static_cast<std::size_t>(cursor - 1); }

  void Type(char c) {
    if (insert) {
      if (length() >= width) return;  // full: dropped, without a beep
      text.insert(at(), 1, c);
    } else if (cursor > length()) {
      text.push_back(c);
    } else {
      text[at()] = c;
    }
    if (cursor < width) ++cursor;
  }
};

enum class Outcome { Going, Store, Keep };

struct KeyEffect {
  Outcome outcome = Outcome::Going;
  bool redraw = false;
  bool beep = false;
};

KeyEffect Apply(WorkingField& f, std::uint8_t code) {
  using namespace Code;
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
      if (code < FirstPrintable || code > LastPrintable) return {Outcome::Going, false, true};
      f.Type(static_cast<char>(code));
      return {Outcome::Going, true};
  }
}

}  // namespace

void Toolkit::EditField(int col, int row, int width, TextRef text) {
  WorkingField field(text.view(), width);
  const int savedCol = grid_.cursorCol, savedRow = grid_.cursorRow;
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
    const KeyEffect effect = Apply(field, GetKeyCode());
    outcome = effect.outcome;
    if (effect.beep) Beep();
    if (effect.redraw) draw(field.text);
    if (field.insert != wasInsert) field.insert ? CursorBlock() : CursorOn();
    console_.GotoXY(col + field.cursor - 1, row);
  }
  if (outcome == Outcome::Store) text.assign(field.text);

  draw(text.view());
  grid_.cursorCol = savedCol;
  grid_.cursorRow = savedRow;
  grid_.cursorShape = savedShape;
}
