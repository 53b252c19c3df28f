#pragma once
#include <cstdint>
#include <span>

#include "app/Program.h"

// One key of a menu and the flow it runs.
struct MenuAction {
  std::uint8_t key;
  void (*run)(Program&);
};

// Runs the action of LastKey; false when the menu has none for it.
bool RunMenuAction(Program& p, std::span<const MenuAction> actions);

// Waits for F1 or a code from 'A' to 'z' and leaves it, a..z upper-cased,
// in LastKey; every other key and mouse action is ignored, and so is a
// character typed whose byte is F1's code.
void ReadMenuKey(Program& p);
void ShowMainMenu(Program& p);
// Runs the main menu until X has been chosen and the save question asked.
void MainMenuLoop(Program& p);
