#pragma once
// The catalogue the whole program works on and the variables through which
// the flows hand results to one another. One instance lives from start-up
// to shutdown, owned by the Program.

#include <array>
#include <cstdint>

#include "base/Text.h"
#include "catalogue/Catalogue.h"

inline constexpr int HelpLines = 20;
using HelpLine = Text<76>;

// The catalogue's Movies, BlankMovie and MovieCount are the state's own.
struct ProgramState : Catalogue {
  // The slot a flow works on: set by the flows and by the number typed at
  // the pick list; 0 while a look-up key is typed into slot 0.
  std::int16_t CurrentIndex = 0;
  // Lines on the current page of the pick list or of a screen or printed
  // listing; each sets it to 0 before its first page.
  std::int16_t LineCount = 0;
  // Set by each menu and flow when it starts; ShowHelp shows that page.
  std::int16_t HelpPage = 0;
  // Set by the menu key reader and the page and print prompts; read by the
  // menus, which act on it, and by the print-all question.
  std::uint8_t LastKey = 0;
  // Cleared at start-up, set by entering, updating and deleting; read by
  // the save question at exit.
  bool Modified = false;
  // Cleared at start-up, set by the main menu's X; ends the menu loop.
  bool QuitRequested = false;
  // Cleared and set by AskPrint (cleared again by the exact look-ups
  // before it); read by the look-ups, which print on it.
  bool PrintRequested = false;
  // Set by AskYesNo and the print-all question; read by the save question,
  // the delete confirmations, the form-feed question and the print-all.
  bool Answer = false;
  // Set by an empty name and by Esc at a page prompt (AskQuitPage clears
  // it first); cleared by the flows before they ask; ends entering and the
  // listings.
  bool Aborted = false;
  // Typed in the search window; read by the name search.
  Text<40> SearchText;
  // The last star looked up; the star key prompt opens with it.
  Text<18> StarKey;
  // The page last loaded by the help screen.
  std::array<HelpLine, HelpLines> HelpText;
};
static_assert(sizeof(std::array<HelpLine, HelpLines>) == 1540);
