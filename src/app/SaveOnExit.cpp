/*
 * Puts the save question over a freshly drawn title screen and, on a yes, writes the catalogue.
 * Windows close in the reverse order of opening, the five of the title last. An error from the
 * write leaves at once, for the caller to handle.
 */
#include "app/SaveOnExit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Title.h"
#include "base/TextHelpers.h"
#include "catalogue/CatalogueFiles.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Prompts.h"

namespace {

constexpr WindowSpec SaveQuestionWindow{20, 2, 60, 4, Yellow, Magenta, 9};
// The fault's window: below the question's shadow, as many rows as the
// report takes, and never past the last row.
constexpr WindowSpec FaultWindow{3, 6, 78, 24, White, Red, 9};
// 78 - 3 - 3 = 72 columns, from left + 2 to two short of the right border.
constexpr int FaultWidth = FaultWindow.right - FaultWindow.left - 3;

void ShowFault(Program& p, std::string_view report) {
  std::vector<std::string> lines = WrapToWidth(report, FaultWidth);
  // At most 24 - 6 - 1 = 17 lines fit; later ones are dropped.
  lines.resize(std::min<std::size_t>(lines.size(), FaultWindow.bottom - FaultWindow.top - 1));
  WindowSpec w = FaultWindow;
  w.bottom = w.top + static_cast<int>(lines.size()) + 1;
  OpenWindow(p.toolkit, w);
  for (std::size_t i = 0; i < lines.size(); ++i)
    p.toolkit.WriteAt(w.left + 2, w.top + 1 + static_cast<int>(i), w.fg, w.bg, lines[i]);
}

}  // namespace

void SaveOnExit(Program& p, std::string_view fault) {
  if (!p.state.Modified) return;
  p.console.ClearScreen();
  ShowTitle(p);
  OpenWindow(p.toolkit, SaveQuestionWindow);
  p.toolkit.WriteCentered(3, Yellow, Magenta, "Do you want to save the file ?");
  if (!fault.empty()) {
    // Taken before ShowFault writes, so that the reading spot can go back to the question.
    const Console::ReadingSpot question = p.console.Spot();
    ShowFault(p, fault);
    p.console.PinReadingSpot(question.at);
    p.console.DiscardTypedAhead();
  }
  AskYesNo(p);
  if (!fault.empty()) p.toolkit.CloseWindow();
  p.toolkit.CloseWindow();
  if (p.state.Answer)
    WriteCatalogue(p.state, *p.catalogue, MissingCount::IsError, p.settings.keptCopies);
  CloseFiveWindows(p);
}
