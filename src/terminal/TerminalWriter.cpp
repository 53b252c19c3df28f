#include "terminal/TerminalWriter.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "screen/Colours.h"

namespace {

// Beyond this many single steps the step by n is always shorter.
constexpr int MostSingleSteps = 8;
// About what a move past an erased run costs.
constexpr std::size_t MoveAfterErase = 4;

std::string Repeated(const std::string& step, int n) {
  std::string steps;
  for (int i = 0; i < n; ++i) steps += step;
  return steps;
}

std::string Expanded(const TerminalCapabilities::Parameterised& form, int n) {
  return form ? form(n) : std::string();
}

void KeepShorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

// n single steps or the step by n, whichever is shorter; nullopt when the
// terminal has neither.
std::optional<std::string> Steps(const std::string& one,
                                 const TerminalCapabilities::Parameterised& by, int n) {
  std::optional<std::string> best;
  if (!one.empty() && n <= MostSingleSteps) best = Repeated(one, n);
  if (std::string moved = Expanded(by, n); !moved.empty()) KeepShorter(best, std::move(moved));
  return best;
}

int Visibility(CursorShape shape, const TerminalCapabilities& caps) {
  if (shape == CursorShape::Hidden) return 0;
  return shape == CursorShape::Block && caps.blockShape.empty() ? 2 : 1;
}

// The pen's attributes, each as the pair of the string that switches it
// on and its bit in the pen: one table serves both ways, so none is left
// on. Terminfo has no string that switches one off alone: off is sgr0, and
// the attributes that stay are switched on again.
struct PenAttribute {
  std::string TerminalCapabilities::*on;
  bool Pen::*held;
};
constexpr PenAttribute PenAttributes[] = {
    {&TerminalCapabilities::bold, &Pen::bold},
    {&TerminalCapabilities::reverse, &Pen::reverse},
    {&TerminalCapabilities::underline, &Pen::underline},
};

bool AnyAttribute(const Pen& pen) {
  return std::ranges::any_of(PenAttributes, [&](const PenAttribute& a) { return pen.*a.held; });
}

// Whether going from one pen to the other switches something off: an
// attribute, or a colour back to the terminal's own.
bool SwitchesOff(const Pen& from, const Pen& to) {
  for (const PenAttribute& a : PenAttributes)
    if (from.*a.held && !(to.*a.held)) return true;
  return (to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0);
}

}  // namespace

std::string JoinedSgr(std::string_view bytes) {
  std::string joined, params;
  std::string_view only;  // the one sequence seen so far, kept as it was
  int count = 0;
  const auto flush = [&] {
    if (count == 1) joined += only;
    if (count > 1) joined += "\033[" + params + "m";
    params.clear();
    count = 0;
  };
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
        ++end;
      if (end < bytes.size() && bytes[end] == 'm') {
        const std::string_view p = bytes.substr(i + 2, end - i - 2);
        if (count++ > 0) params += ';';
        params += p.empty() ? "0" : p;
        only = bytes.substr(i, end + 1 - i);
        i = end + 1;
        continue;
      }
    }
    flush();
    joined += bytes[i++];
  }
  flush();
  return joined;
}

struct TerminalWriter::Output {
  const TerminalCapabilities& caps;
  const TerminalLooks& looks;
  TerminalShown& s;
  std::string out;

  static std::size_t IndexOf(ZeroBasedSpot spot) {
    return static_cast<std::size_t>(spot.row * ScreenCols + spot.col);
  }
  Look& At(ZeroBasedSpot spot) { return s.cells[IndexOf(spot)]; }
  const Glyph& GlyphOf(const Look& look) const { return looks.GlyphOf(look.glyph); }
  // What lies beyond the screen, and what a terminal without bce erases to.
  Look Beyond() const { return looks.Of(Cell{' ', Attr(Black, Black)}); }
  static Look TerminalsOwnBlank() { return Look{}; }
  // Equal to no cell that is wanted.
  static Look Unknown() { return Look{0, Pen{-2, -2, false, false}}; }

  bool PenFits(const Look& look) const { return s.pen == look.pen; }
  // A blank is the same in both character sets.
  bool CharsetFits(const Look& look) const {
    return look.glyph == ' ' || (s.lineDrawing && *s.lineDrawing == GlyphOf(look).lineDrawing);
  }

  void SetPen(const Look& look) {
    if (PenFits(look)) return;
    const Pen to = look.pen;
    Pen from;
    std::string bytes;
    if (!s.pen || SwitchesOff(*s.pen, to)) {
      bytes += caps.normal;
      if (!caps.acsOff.empty() && caps.normal.find(caps.acsOff) != std::string::npos)
        s.lineDrawing = false;
    } else {
      from = *s.pen;
    }
    for (const PenAttribute& a : PenAttributes)
      if (to.*a.held && !(from.*a.held)) bytes += caps.*a.on;
    if (to.fg >= 0 && to.fg != from.fg) bytes += caps.foreground[static_cast<unsigned char>(to.fg)];
    if (to.bg >= 0 && to.bg != from.bg) bytes += caps.background[static_cast<unsigned char>(to.bg)];
    out += JoinedSgr(bytes);
    s.pen = to;
  }

  void SetCharset(const Look& look) {
    if (CharsetFits(look)) return;
    const bool on = GlyphOf(look).lineDrawing;
    out += on ? caps.acsOn : caps.acsOff;
    s.lineDrawing = on;
  }

  // The cells of the row from one column up to another written again as
  // they are, where the pen and the character set fit them all.
  std::optional<std::string> Rewritten(int row, int from, int to) {
    if (!s.cellsKnown || row >= ScreenRows || to > ScreenCols) return std::nullopt;
    std::string bytes;
    for (int col = from; col < to; ++col) {
      const Look& look = At({.row = row, .col = col});
      if (!PenFits(look) || !CharsetFits(look)) return std::nullopt;
      bytes += GlyphOf(look).bytes;
    }
    return bytes;
  }

  std::optional<std::string> Across(int row, int from, int to) {
    if (from == to) return std::string();
    std::optional<std::string> best;
    if (to > from) {
      best = Steps(caps.right, caps.rightBy, to - from);
      KeepShorter(best, Rewritten(row, from, to));
    } else {
      best = Steps(caps.left, caps.leftBy, from - to);
    }
    if (std::string column = Expanded(caps.toColumn, to); !column.empty())
      KeepShorter(best, std::move(column));
    return best;
  }

  std::optional<std::string> UpOrDown(int from, int to) {
    if (from == to) return std::string();
    std::optional<std::string> best =
        to > from ? Steps(caps.down, caps.downBy, to - from) : Steps(caps.up, caps.upBy, from - to);
    if (std::string line = Expanded(caps.toRow, to); !line.empty())
      KeepShorter(best, std::move(line));
    return best;
  }

  // From a known place: down or up, then across.
  std::optional<std::string> Relative(ZeroBasedSpot from, ZeroBasedSpot to) {
    const auto vertical = UpOrDown(from.row, to.row);
    const auto horizontal = Across(to.row, from.col, to.col);
    if (!vertical || !horizontal) return std::nullopt;
    return *vertical + *horizontal;
  }

  void MoveTo(ZeroBasedSpot to) {
    if (s.cursorKnown && !s.wrapPending && s.cursor == to) return;
    if (!caps.moveInAttributes && s.pen && AnyAttribute(*s.pen)) {
      out += caps.normal;
      s.pen = Pen{};
    }
    std::optional<std::string> best;
    if (caps.position) best = caps.position(to);
    if (s.cursorKnown) {
      if (!s.wrapPending) KeepShorter(best, Relative(s.cursor, to));
      if (!caps.carriageReturn.empty())
        if (const auto rest = Relative({.row = s.cursor.row, .col = 0}, to))
          KeepShorter(best, caps.carriageReturn + *rest);
    }
    if (!caps.home.empty())
      if (const auto rest = Relative({}, to)) KeepShorter(best, caps.home + *rest);
    if (best) out += *best;
    s.cursorKnown = true;
    s.wrapPending = false;
    s.cursor = to;
  }

  // Where the cursor is once a glyph is written at spot.
  void Advance(ZeroBasedSpot spot) {
    if (spot.col + 1 < s.cols) {
      s.cursor.col = spot.col + 1;
    } else if (!caps.autoMargins) {
      s.cursor.col = spot.col;
    } else if (caps.lateWrap) {
      s.cursor.col = spot.col;
      s.wrapPending = true;
    } else if (spot.row + 1 >= s.rows) {
      s.cursorKnown = false;
    } else {
      s.cursor = {.row = spot.row + 1, .col = 0};
    }
  }

  void Put(ZeroBasedSpot spot, const Look& look) {
    MoveTo(spot);
    SetPen(look);
    SetCharset(look);
    out += GlyphOf(look).bytes;
    At(spot) = look;
    Advance(spot);
  }

  // The last cell of a terminal that scrolls once it is written: the glyph
  // goes into the cell before it, and the glyph of that cell is inserted in
  // front. Where the terminal cannot insert, the cell stays as it is.
  void PutLast(ZeroBasedSpot spot, const Look& look) {
    const bool inserts =
        !caps.insertOne.empty() || (!caps.insertOn.empty() && !caps.insertOff.empty());
    if (spot.col == 0 || !inserts) {
      At(spot) = look;
      return;
    }
    const ZeroBasedSpot left{.row = spot.row, .col = spot.col - 1};
    const Look before = At(left);
    Put(left, look);
    MoveTo(left);
    SetPen(before);
    SetCharset(before);
    if (!caps.insertOne.empty())
      out += caps.insertOne + GlyphOf(before).bytes;
    else
      out += caps.insertOn + GlyphOf(before).bytes + caps.insertOff;
    At(spot) = look;
    s.cursor.col = spot.col;
  }

  bool LastCell(ZeroBasedSpot spot) const {
    return spot.row == s.rows - 1 && spot.col == s.cols - 1 && caps.autoMargins && !caps.lateWrap;
  }

  // The erase that turns cells from col up to end into the blank, when it
  // is shorter than writing them; empty when it is not.
  std::string EraseFor(const Look& blank, int col, int end) const {
    const bool erasesTo =
        (caps.backgroundErase && blank.pen.bg >= 0) || blank == TerminalsOwnBlank();
    if (!blank.Blank() || !erasesTo) return {};
    const auto n = static_cast<std::size_t>(end - col);
    if (end == ScreenCols && !caps.eraseLineEnd.empty() &&
        (s.cols == ScreenCols || blank == Beyond()) && caps.eraseLineEnd.size() < n)
      return caps.eraseLineEnd;
    std::string chars = Expanded(caps.eraseChars, end - col);
    if (!chars.empty() && chars.size() + (end < ScreenCols ? MoveAfterErase : 0) < n) return chars;
    return {};
  }

  void PaintRow(int row, const std::array<Look, ScreenCols * ScreenRows>& wanted) {
    for (int col = 0; col < ScreenCols;) {
      const Look& look = wanted[IndexOf({.row = row, .col = col})];
      if (At({.row = row, .col = col}) == look) {
        ++col;
        continue;
      }
      int end = col + 1;
      while (end < ScreenCols && wanted[IndexOf({.row = row, .col = end})] == look) ++end;
      if (const std::string erase = EraseFor(look, col, end); !erase.empty()) {
        MoveTo({.row = row, .col = col});
        SetPen(look);
        out += erase;
        for (; col < end; ++col) At({.row = row, .col = col}) = look;
        continue;
      }
      if (const ZeroBasedSpot spot{.row = row, .col = col}; LastCell(spot))
        PutLast(spot, look);
      else
        Put(spot, look);
      ++col;
    }
  }

  // The blank that most of the wanted screen stands on.
  static Look CommonBlank(const std::array<Look, ScreenCols * ScreenRows>& wanted, Look blank) {
    std::map<std::tuple<int, int, bool>, int> counts;
    int most = 0;
    for (const Look& look : wanted) {
      if (!look.Blank()) continue;
      const int n = ++counts[{look.pen.fg, look.pen.bg, look.pen.bold}];
      if (n > most) {
        most = n;
        blank = look;
      }
    }
    return blank;
  }

  // A cleared terminal: black where bce lets the clear paint it, else the
  // terminal's own blank. A terminal of exactly the screen's size is
  // cleared to the blank most of the screen has, which then needs no
  // writing.
  void Clear(const Look& blank) {
    s.cellsKnown = true;
    if (caps.clear.empty()) {
      s.cells.fill(Unknown());  // every cell is written then
      return;
    }
    if (caps.backgroundErase) SetPen(blank);
    out += caps.clear;
    s.cursorKnown = true;
    s.wrapPending = false;
    s.cursor = {};
    s.cells.fill(caps.backgroundErase ? blank : TerminalsOwnBlank());
  }

  // Beyond the screen, on a larger terminal that erases to its own colours.
  void FillBeyond() {
    const Look black = Beyond();
    if (black == TerminalsOwnBlank() || caps.backgroundErase) return;
    for (int row = 0; row < s.rows; ++row) {
      const int from = row < ScreenRows ? ScreenCols : 0;
      int to = s.cols;
      if (row == s.rows - 1 && caps.autoMargins && !caps.lateWrap) --to;
      if (from >= to) continue;
      MoveTo({.row = row, .col = from});
      SetPen(black);
      out += std::string(static_cast<std::size_t>(to - from), ' ');
      s.cursorKnown = false;
    }
  }

  void ShowCursor(const Grid& wanted) {
    const CursorShape shape = wanted.cursorShape;
    if (shape != CursorShape::Hidden) {
      const ZeroBasedSpot cursor = ZeroBased(wanted.cursor);
      MoveTo(cursor);
      // What is typed next goes there, mostly in the colours it has.
      SetPen(At(cursor));
    }
    if (s.shape == shape) return;
    const int visibility = Visibility(shape, caps);
    if (!s.shape || Visibility(*s.shape, caps) != visibility)
      out += visibility == 0                                  ? caps.cursorHidden
             : visibility == 2 && !caps.cursorVisible.empty() ? caps.cursorVisible
                                                              : caps.cursorNormal;
    if (shape != CursorShape::Hidden)
      out += shape == CursorShape::Block ? caps.blockShape : caps.underlineShape;
    s.shape = shape;
  }
};

std::string TerminalWriter::Write(TerminalShown& shown, const Grid& wanted) const {
  std::array<Look, ScreenCols * ScreenRows> looks;
  for (std::size_t i = 0; i < looks.size(); ++i) looks[i] = looks_.Of(wanted.cells[i]);
  TerminalShown changed = shown;
  std::string bytes = WriteOnto(changed, looks, wanted);
  // Where most cells change, painting the screen whole on a cleared
  // terminal may be shorter.
  const auto differing = [&] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < looks.size(); ++i) n += shown.cells[i] != looks[i];
    return n;
  };
  if (shown.cellsKnown && differing() > looks.size() / 2) {
    TerminalShown repainted = shown;
    repainted.cellsKnown = false;
    std::string whole = WriteOnto(repainted, looks, wanted);
    if (whole.size() < bytes.size()) {
      shown = repainted;
      return whole;
    }
  }
  shown = changed;
  return bytes;
}

std::string TerminalWriter::WriteOnto(TerminalShown& shown,
                                      const std::array<Look, ScreenCols * ScreenRows>& looks,
                                      const Grid& wanted) const {
  Output o{caps_, looks_, shown, {}};
  if (!shown.cellsKnown) {
    const bool screenSized = shown.rows == ScreenRows && shown.cols == ScreenCols;
    o.Clear(screenSized ? TerminalWriter::Output::CommonBlank(looks, o.Beyond()) : o.Beyond());
    o.FillBeyond();
  }
  for (int row = 0; row < ScreenRows; ++row) o.PaintRow(row, looks);
  o.ShowCursor(wanted);
  return std::move(o.out);
}

std::string TerminalWriter::WriteNotice(TerminalShown& shown,
                                        const std::vector<std::string>& lines) const {
  shown.Forget();
  Output o{caps_, looks_, shown, {}};
  o.Clear(o.Beyond());
  shown.cellsKnown = false;  // the notice is no screen's cells
  const Look text = looks_.Of(Cell{'x', Attr(LightGrey, Black)});
  for (int row = 0; row < shown.rows && row < static_cast<int>(lines.size()); ++row) {
    std::string line =
        lines[static_cast<std::size_t>(row)].substr(0, static_cast<std::size_t>(shown.cols));
    if (line.empty()) continue;
    const int last = static_cast<int>(line.size()) - 1;
    if (o.LastCell({.row = row, .col = last})) line.pop_back();
    o.MoveTo({.row = row, .col = 0});
    o.SetPen(text);
    o.SetCharset(Look{'x', text.pen});
    o.out += line;
    o.Advance({.row = row, .col = static_cast<int>(line.size()) - 1});
  }
  if (shown.shape != CursorShape::Hidden) o.out += caps_.cursorHidden;
  shown.shape = CursorShape::Hidden;
  return std::move(o.out);
}
