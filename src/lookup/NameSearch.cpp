/*
 * Lists the movies whose names contain SearchText in two columns, page by page, then reads a slot
 * number into CurrentIndex. LineCount is the position on the present page and fixes where
 * ShowMatch writes, while total runs over all pages. ShowFoundHeader starts each page and sets
 * LineCount back to 0.
 */
#include "lookup/NameSearch.h"

#include <string>

#include "base/TextHelpers.h"
#include "lookup/NumberPrompt.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Prompts.h"

namespace {

constexpr TextSpec ChoiceTexts[] = {
    {30, 22, White, Blue, "Total found = "},
    {30, 23, White, Blue, "Which one ? "},
};
constexpr int TotalCol = 44, TotalRow = 22;
constexpr int ChoiceCol = 42, ChoiceRow = 23;

constexpr int RowsPerColumn = 20;
constexpr int MatchesPerPage = 2 * RowsPerColumn;
constexpr int FirstColumn = 5, SecondColumn = 40, NameOffset = 5;
constexpr int NumberWidth = 3;
// A name starting at column 10 ends at 39 at the latest, just before the second column.
constexpr std::size_t ShownNameLength = 30;

// LineCount must already include this match: 1 gives row 2 in the first column, 20 gives row 21,
// and 21 gives row 2 in the second, which leaves row 22 free for the total.
void ShowMatch(Program& p, std::int16_t slot) {
  const bool first = p.state.LineCount <= RowsPerColumn;
  const int col = first ? FirstColumn : SecondColumn;
  const int row = 1 + (first ? p.state.LineCount : p.state.LineCount - RowsPerColumn);
  p.console.SetTextColor(White);
  p.console.GotoXY(col, row);
  p.console.WriteConsole(slot, NumberWidth);
  p.console.SetTextColor(LightCyan);
  p.console.GotoXY(col + NameOffset, row);
  p.console.WriteConsoleLine(p.state.Movies[slot].Name.view().substr(0, ShownNameLength));
}

}  // namespace

void ShowFoundHeader(Program& p) {
  p.console.ClearScreen();
  p.toolkit.WriteCentered(1, White, Blue, "Movies Found");
  p.state.LineCount = 0;
}

void FindByName(Program& p) {
  ProgramState& s = p.state;
  int total = 0;
  ShowFoundHeader(p);
  s.Aborted = false;
  const std::string wanted = UpperText(s.SearchText.view());
  for (std::int16_t slot = 1; slot <= s.MovieCount && !s.Aborted; ++slot) {
    if (UpperText(s.Movies[slot].Name.view()).find(wanted) == std::string::npos) continue;
    ++s.LineCount;
    ++total;
    ShowMatch(p, slot);
    if (s.LineCount == MatchesPerPage) {
      // Esc here ends the loop through Aborted, but the matches counted so far still lead to the
      // number question.
      AskQuitPage(p);
      ShowFoundHeader(p);
    }
  }
  if (total > 0) {
    WriteAll(p.toolkit, ChoiceTexts);
    p.console.GotoXY(TotalCol, TotalRow);
    p.console.WriteConsole(total);
    ReadNumberAt(p, ChoiceCol, ChoiceRow, s.CurrentIndex, s.MovieCount);
  }
  p.console.ClearScreen();
}
