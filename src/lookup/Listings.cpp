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

// A page ends with the page prompt and, unless it was Esc, a fresh header.
void EndScreenPage(Program& p) {
  AskQuitPage(p);
  if (!p.state.Aborted) ShowListHeader(p);
}

void WriteScreenLine(Program& p, std::string_view line) { p.console.WriteConsoleLine(line); }

// Seven movies of three lines fill rows 2 to 22.
constexpr ListingMedium Screen{1, 20, WriteScreenLine, EndScreenPage};

}  // namespace

void ShowListHeader(Program& p) {
  p.console.ClearScreen();
  WriteAll(p.toolkit, ListHeader);
  p.console.WriteConsoleLine();
}

void ShowListEntry(Program& p, std::int16_t slot) { WriteListEntry(p, slot, Screen); }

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
