#include "lookup/Listings.h"

#include <string>

#include "lookup/ListingLines.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Prompts.h"

namespace {

constexpr TextSpec ListHeader[] = {
    {1, 1, White, Green, "Movie"},
    {44, 1, White, Green, "Type"},
    {55, 1, White, Green, "Tape"},
    {62, 1, White, Green, "Comment"},
};

constexpr int ScreenRunTimeGap = 1;
constexpr int LinesPerEntry = 3;
// Seven movies of three lines fill rows 2 to 22.
constexpr int PageLines = 20;

}  // namespace

void ShowListHeader(Program& p) {
  p.console.ClearScreen();
  WriteAll(p.toolkit, ListHeader);
  p.console.WriteConsoleLine();
}

void ShowListEntry(Program& p, std::int16_t slot) {
  const MovieRec& movie = p.state.Movies[slot];
  p.console.WriteConsoleLine(ListingNameLine(movie));
  p.console.WriteConsoleLine(ListingStarsLine(movie, ScreenRunTimeGap));
  p.console.WriteConsoleLine();
  p.state.LineCount = static_cast<std::int16_t>(p.state.LineCount + LinesPerEntry);
  if (p.state.LineCount >= PageLines) {
    AskQuitPage(p);
    if (!p.state.Aborted) ShowListHeader(p);
    p.state.LineCount = 0;
  }
}

void ListAllMovies(Program& p) {
  ProgramState& s = p.state;
  s.Aborted = false;
  s.LineCount = 0;
  ShowListHeader(p);
  for (std::int16_t slot = 1; slot <= s.MovieCount && !s.Aborted; ++slot) ShowListEntry(p, slot);
  if (s.Aborted) return;
  p.toolkit.WriteCentered(23, White, Blue, "Total movies = " + std::to_string(s.MovieCount));
  PressAnyKey(p);
}
