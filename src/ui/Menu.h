#pragma once
// The one form of every menu: a table of rows {key, label, action}, drawn
// as key caps beside their labels, then run on the key ReadMenuKey leaves.

#include <cstdint>
#include <span>
#include <string_view>

#include "app/Program.h"

struct MenuItem {
  std::uint8_t key;
  std::string_view label;  // none: not drawn, as F1 is not
  void (*run)(Program&);   // none: the key leaves the menu, as X does
};

// Where the drawn rows stand, one under another rowStep apart. Labels
// without colours of their own take the colours already in their cells.
struct MenuLayout {
  int keyCol, labelCol, firstRow, rowStep;
  int keyFg, keyBg;
  bool labelsColoured = false;
  int labelFg = 0, labelBg = 0;
};

// Each labelled item in table order: " K " in the key colours, then its label.
void ShowMenuItems(Program& p, const MenuLayout& layout, std::span<const MenuItem> items);

// Waits for F1 or a code from 'A' to 'z' and leaves it, a..z upper-cased,
// in LastKey; every other key and mouse action is ignored, and so is a
// character typed whose byte is F1's code.
void ReadMenuKey(Program& p);

// Runs the action of LastKey; false when the menu has none for it.
bool RunMenuAction(Program& p, std::span<const MenuItem> items);
