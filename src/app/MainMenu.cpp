#include "app/MainMenu.h"

#include "app/Title.h"
#include "catalogue/SaveOnExit.h"
#include "edit/DeleteMovie.h"
#include "edit/EnterMovies.h"
#include "edit/UpdateMenu.h"
#include "lookup/LookUpMenu.h"
#include "lookup/PrintedReports.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Help.h"

namespace {

// The back four windows of the title screen, then the caption window,
// which covers the top border of the front window from column 34 on.
constexpr WindowSpec MenuWindows[] = {
    {30, 11, 50, 23, LightRed, Green, 5},
    {31, 10, 51, 22, White, LightGrey, 1},
    {32, 9, 52, 21, White, LightGrey, 1},
    {33, 8, 53, 20, White, LightGrey, 1},
    {34, 1, 54, 8, LightRed, Green, 0},
};

constexpr TextSpec MenuItems[] = {
    {35, 9, White, Blue, " E "},  {39, 9, Blue, LightGrey, "Enter Movie"},
    {35, 11, White, Blue, " L "}, {39, 11, Blue, LightGrey, "Look up Movie"},
    {35, 13, White, Blue, " U "}, {39, 13, Blue, LightGrey, "Update Movie"},
    {35, 15, White, Blue, " D "}, {39, 15, Blue, LightGrey, "Delete Movie"},
    {35, 17, White, Blue, " P "}, {39, 17, Blue, LightGrey, "Print Movies"},
    {35, 19, White, Blue, " X "}, {39, 19, Blue, LightGrey, "EXIT Program"},
};

void Quit(Program& p) {
  p.state.QuitRequested = true;
  SaveOnExit(p);
}

constexpr MenuAction MainActions[] = {
    {KeyF1, ShowHelp},
    {'E', EnterMovies},
    {'L', LookUpMenu},
    {'U', UpdateMenu},
    {'D', DeleteMovie},
    {'P', AskPrintAll},
    {'X', Quit},
};

}  // namespace

// A flow may leave another menu's key in LastKey: one action only runs.
bool RunMenuAction(Program& p, std::span<const MenuAction> actions) {
  for (const MenuAction& action : actions)
    if (action.key == p.state.LastKey) {
      action.run(p);
      return true;
    }
  return false;
}

void ReadMenuKey(Program& p) {
  KeyCode key;
  do key = p.toolkit.GetKeyCode();
  while (!key.Is(KeyF1) && (key.code < 'A' || key.code > 'z'));
  std::uint8_t code = key.code;
  if (code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 'a' + 'A');
  p.state.LastKey = code;
}

void ShowMainMenu(Program& p) {
  p.state.HelpPage = 0;
  for (const WindowSpec& w : MenuWindows) OpenWindow(p.toolkit, w);
  p.toolkit.WriteCenteredBetween(34, 54, 1, LightGreen, Green, "Version 1.0b");
  WriteAll(p.toolkit, MenuItems);
  p.toolkit.WriteCentered(25, Red, LightGrey, "F1 for Help");
  ReadMenuKey(p);
  CloseFiveWindows(p);
}

void MainMenuLoop(Program& p) {
  while (!p.state.QuitRequested) {
    ShowMainMenu(p);
    RunMenuAction(p, MainActions);
  }
}
