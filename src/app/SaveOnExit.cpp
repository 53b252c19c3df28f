#include "app/SaveOnExit.h"

#include "app/Title.h"
#include "catalogue/CatalogueFiles.h"
#include "screen/Colours.h"
#include "screen/Layout.h"
#include "ui/Prompts.h"

namespace {
constexpr WindowSpec SaveQuestionWindow{20, 2, 60, 4, Yellow, Magenta, 9};
}

void SaveOnExit(Program& p) {
  if (!p.state.Modified) return;
  p.console.ClearScreen();
  ShowTitle(p);
  OpenWindow(p.toolkit, SaveQuestionWindow);
  p.toolkit.WriteCentered(3, Yellow, Magenta, "Do you want to save the file ?");
  AskYesNo(p);
  p.toolkit.CloseWindow();
  if (p.state.Answer)
    WriteCatalogue(p.state, *p.catalogue, MissingCount::IsError, p.settings.keptCopies);
  CloseFiveWindows(p);
}
