/*
 * Reads one raw key at the end of a page or question and turns it into results in the shared
 * state. The Ask functions reset their flag first, so an earlier answer cannot linger.
 */
#include "ui/Prompts.h"

#include "screen/Colours.h"
#include "screen/KeyCodes.h"
#include "screen/Layout.h"

namespace {

// Columns follow from the text before: "Press " fills 17 to 22, the key cap 23 to 25.
constexpr TextSpec PrintPrompt[] = {
    {17, 25, Yellow, Blue, "Press "},
    {23, 25, Red, LightGrey, " P "},
    {26, 25, Yellow, Blue, " to Print, Any Other Key to Continue"},
};

constexpr TextSpec QuitPrompt[] = {
    {18, 24, White, Blue, "Press "},
    {24, 24, White, Green, "ESC"},
    {27, 24, White, Blue, " to Quit, Any Other Key to Continue"},
};

}  // namespace

void PressAnyKey(Program& p) {
  p.toolkit.WriteCentered(24, White, Blue, "Press Any Key to Continue");
  p.state.LastKey = p.console.ReadRawKey();
  p.console.ClearScreen();
}

void AskPrint(Program& p) {
  p.state.PrintRequested = false;
  WriteAll(p.toolkit, PrintPrompt);
  std::uint8_t key = p.console.ReadRawKey();
  p.console.ClearScreen();
  // Folded so that p and P both print; LastKey gets the capital.
  if (key >= 'a' && key <= 'z') key = static_cast<std::uint8_t>(key - 'a' + 'A');
  p.state.LastKey = key;
  if (key == 'P') p.state.PrintRequested = true;
}

void AskQuitPage(Program& p) {
  p.state.Aborted = false;
  WriteAll(p.toolkit, QuitPrompt);
  p.state.LastKey = p.console.ReadRawKey();
  if (p.state.LastKey == Key::Esc) p.state.Aborted = true;
  p.console.ClearScreen();
}

// Unlike the other prompts, this one neither sets LastKey nor draws or clears anything.
void AskYesNo(Program& p) {
  p.state.Answer = false;
  const std::uint8_t key = p.console.ReadRawKey();
  p.state.Answer = key == 'Y' || key == 'y';
}
