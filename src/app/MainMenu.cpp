#include "app/MainMenu.h"

#include "app/Title.h"
#include "edit/DeleteMovie.h"
#include "edit/EnterMovies.h"
#include "edit/UpdateMenu.h"
#include "lookup/LookUpMenu.h"
#include "lookup/PrintedReports.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Help.h"
#include "ui/Menu.h"

namespace {

// Over the title's back windows; it covers the top border of the front
// window from column 34 on.
constexpr WindowSpec CaptionWindow{34, 1, 54, 8, LightRed, Green, 0};

// The save question follows once the loop has ended, so that a fault
// within it is told apart from the faults of the flows.
void Quit(Program& p) { p.state.QuitRequested = true; }

constexpr MenuItem MainItems[] = {
    {KeyF1, {}, ShowHelp},
    {'E', "Enter Movie", EnterMovies},
    {'L', "Look up Movie", LookUpMenu},
    {'U', "Update Movie", UpdateMenu},
    {'D', "Delete Movie", DeleteMovie},
    {'P', "Print Movies", AskPrintAll},
    {'X', "EXIT Program", Quit},
};

// White key caps on blue, blue labels on the front window's light grey.
constexpr MenuLayout MainLayout{35, 39, 9, 2, White, Blue, true, Blue, LightGrey};

}  // namespace

void ShowMainMenu(Program& p) {
  p.state.HelpPage = MainMenuHelp;
  OpenBackWindows(p);
  OpenWindow(p.toolkit, CaptionWindow);
  p.toolkit.WriteCenteredBetween(34, 54, 1, LightGreen, Green, "Version 1.0b");
  ShowMenuItems(p, MainLayout, MainItems);
  p.toolkit.WriteCentered(25, Red, LightGrey, "F1 for Help");
  ReadMenuKey(p);
  CloseFiveWindows(p);
}

void MainMenuLoop(Program& p) {
  while (!p.state.QuitRequested) {
    ShowMainMenu(p);
    RunMenuAction(p, MainItems);
  }
}
