/*
 * Drives a menu from its table of items: ShowMenuItems draws the rows, ReadMenuKey leaves one key
 * in LastKey, and RunMenuAction looks that key up in the table.
 */
#include "ui/Menu.h"

#include "screen/Toolkit.h"

void ShowMenuItems(Program& p, const MenuLayout& layout, std::span<const MenuItem> items) {
  // A screen reader's user starts at the first item's key.
  p.console.PinReadingSpot({.row = layout.firstRow, .col = layout.keyCol + 1});
  int row = layout.firstRow;
  for (const MenuItem& item : items) {
    // Skipped before row moves on, so an undrawn item leaves no gap.
    if (item.label.empty()) continue;
    const char cap[] = {' ', static_cast<char>(item.key), ' '};
    p.toolkit.WriteAt(layout.keyCol, row, layout.keyFg, layout.keyBg, {cap, sizeof cap});
    if (layout.labelsColoured)
      p.toolkit.WriteAt(layout.labelCol, row, layout.labelFg, layout.labelBg, item.label);
    else
      p.toolkit.WritePlain(layout.labelCol, row, item.label);
    row += layout.rowStep;
  }
}

void ReadMenuKey(Program& p) {
  KeyCode key;
  // F1 needs its own test because its code lies outside 'A' to 'z'.
  do key = p.toolkit.GetKeyCode();
  while (!key.Is(KeyF1) && (key.code < 'A' || key.code > 'z'));
  std::uint8_t code = key.code;
  if (code >= 'a' && code <= 'z') code = static_cast<std::uint8_t>(code - 'a' + 'A');
  p.state.LastKey = code;
}

// A flow may leave another menu's key in LastKey: one action only runs.
bool RunMenuAction(Program& p, std::span<const MenuItem> items) {
  for (const MenuItem& item : items)
    if (item.key == p.state.LastKey) {
      // False here too: the caller sees a leaving key and an unknown one alike.
      if (!item.run) return false;
      item.run(p);
      return true;
    }
  return false;
}
