#include "app/Cassadex.h"

#include "app/MainMenu.h"
#include "app/Program.h"
#include "app/Title.h"
#include "catalogue/CatalogueFiles.h"
#include "screen/Colours.h"
#include "screen/RunTimeError.h"

namespace {

void StartUp(Program& p) {
  p.toolkit.CursorOff();
  p.console.SetTextBackground(Blue);
  p.console.SetTextColor(LightCyan);
  p.console.ClearScreen();
  AllocateCatalogue(p.state);
  p.state.Modified = false;
  LoadCatalogue(p.state);
  ShowTitle(p);
  p.toolkit.WaitKeyOrTimeout(3500);
  CloseFiveWindows(p);
  p.state.QuitRequested = false;
}

void ShutDown(Program& p) {
  p.toolkit.CursorOn();
  p.console.SetTextBackground(Black);
  p.console.ClearScreen();
  ReleaseCatalogue(p.state);
  p.toolkit.RestoreScreenMode();
  p.console.Present();
}

}  // namespace

RunResult RunCassadex(Backend& backend) {
  Program p(backend);
  return RunCassadex(p);
}

RunResult RunCassadex(Program& p, const std::function<void(const Program&)>& beforeShutDown) {
  try {
    StartUp(p);
    MainMenuLoop(p);
    if (beforeShutDown) beforeShutDown(p);
    ShutDown(p);
    return {};
  } catch (const RunTimeError& e) {
    return {e.number(), e.report()};
  }
}
