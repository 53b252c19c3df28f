/*
 * Draws the look-up menu, reads a key and runs its action, over and over, until RunMenuAction
 * returns false.
 */
#include "lookup/LookUpMenu.h"

#include "lookup/Listings.h"
#include "lookup/LookUps.h"
#include "screen/Colours.h"
#include "ui/Help.h"
#include "ui/Menu.h"

namespace {

constexpr MenuItem LookUpItems[] = {
    {KeyF1, {}, ShowHelp},       {'A', "Name", LookUpByName}, {'B', "Type", LookUpByType},
    {'C', "Tape", LookUpByTape}, {'D', "Star", LookUpByStar}, {'E', "Rating", LookUpByRating},
    {'F', "All", ListAllMovies}, {'X', "EXIT", nullptr},
};

// Each key cap in white on green, its label in the colours already there.
constexpr MenuLayout LookUpLayout{35, 39, 6, 2, White, Green};

void ShowLookUpMenu(Program& p) {
  p.console.ClearScreen();
  p.toolkit.WriteCentered(4, Yellow, Red, "Look up by :");
  ShowMenuItems(p, LookUpLayout, LookUpItems);
}

}  // namespace

void LookUpMenu(Program& p) {
  p.state.HelpPage = LookUpHelp;
  for (;;) {
    // The menu is drawn anew each round because the screen is cleared before the action runs.
    ShowLookUpMenu(p);
    ReadMenuKey(p);
    p.console.ClearScreen();
    // F1 and A to F have a function, so the loop goes on after them; X has none and ends it.
    if (!RunMenuAction(p, LookUpItems)) return;
  }
}
