#include "lookup/LookUpMenu.h"

#include "app/MainMenu.h"
#include "lookup/Listings.h"
#include "lookup/LookUps.h"
#include "screen/Colours.h"
#include "ui/Help.h"

namespace {

// Each key cap in white on green, its label in the colours already there.
struct MenuItem {
  int row;
  std::string_view key, label;
};

constexpr MenuItem Items[] = {
    {6, " A ", "Name"},    {8, " B ", "Type"}, {10, " C ", "Tape"}, {12, " D ", "Star"},
    {14, " E ", "Rating"}, {16, " F ", "All"}, {18, " X ", "EXIT"},
};
constexpr int KeyCol = 35, LabelCol = 39;

constexpr MenuAction Actions[] = {
    {KeyF1, ShowHelp},   {'A', LookUpByName}, {'B', LookUpByType},   {'C', LookUpByTape},
    {'D', LookUpByStar}, {'E', LookUpByRating}, {'F', ListAllMovies},
};

constexpr int LookUpHelpPage = 2;

void ShowLookUpMenu(Program& p) {
  p.console.ClearScreen();
  p.toolkit.WriteCentered(4, Yellow, Red, "Look up by :");
  for (const MenuItem& item : Items) {
    p.toolkit.WriteAt(KeyCol, item.row, White, Green, item.key);
    p.toolkit.WritePlain(LabelCol, item.row, item.label);
  }
}

}  // namespace

void LookUpMenu(Program& p) {
  p.state.HelpPage = LookUpHelpPage;
  for (;;) {
    ShowLookUpMenu(p);
    ReadMenuKey(p);
    p.console.ClearScreen();
    if (!RunMenuAction(p, Actions)) return;
  }
}
