#include "app/Cassadex.h"

#include "app/MainMenu.h"
#include "app/SaveOnExit.h"
#include "app/Title.h"
#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/RecoveryPairs.h"
#include "screen/Colours.h"
#include "ui/Program.h"

namespace {

void TakeCatalogue(Program& p) {
  if (p.catalogue) return;
  p.catalogue = std::make_unique<CatalogueLock>(std::string());
  if (p.catalogue->status() == CatalogueLock::Status::Busy)
    throw RunTimeError(CatalogueBusyStatus, "locking vcr.dat: " + BusyMessage(*p.catalogue));
}

void StartUp(Program& p) {
  p.toolkit.CursorOff();
  p.console.SetTextBackground(Blue);
  p.console.SetTextColor(LightCyan);
  p.console.ClearScreen();
  AllocateCatalogue(p.state);
  p.state.Modified = false;
  TakeCatalogue(p);
  LoadCatalogue(p.state, *p.catalogue);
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

// A fault that is not the save's own ends the program as before, but a
// changed catalogue is first offered to be saved, over the title screen.
// When that save fails too, both are reported, and the save's number is
// the status.
RunResult AskSaveAfterFault(Program& p, const RunTimeError& fault) {
  while (p.toolkit.OpenWindows() > 0) p.toolkit.CloseWindow();
  try {
    SaveOnExit(p, fault.report());
  } catch (const RunTimeError& saving) {
    if (saving.IsBreak()) throw;
    return {saving.number(), fault.report() + "\n" + saving.report()};
  }
  return {fault.number(), fault.report()};
}

// The terminal went away or the system asked the program to end: what
// changed is kept beside the catalogue, never over it.
RunResult KeepAfterHangUp(Program& p, const RunTimeError& hangUp) {
  if (!p.state.Modified || p.state.Movies.empty() || !p.catalogue) return {hangUp.number(), {}};
  try {
    return {hangUp.number(),
            "cassadex: the unsaved changes are kept in " +
                WriteRecoveryPair(p.state, p.catalogue->folder(), p.settings.stateHome)};
  } catch (const RunTimeError& e) {
    return {hangUp.number(), e.report()};
  }
}

}  // namespace

RunResult RunCassadex(Backend& backend, Printer& printer, const Settings& settings) {
  Program p(backend, printer, settings);
  return RunCassadex(p);
}

RunResult RunCassadex(Program& p, const std::function<void(const Program&)>& beforeShutDown) {
  try {
    StartUp(p);
    try {
      MainMenuLoop(p);
    } catch (const RunTimeError& fault) {
      if (fault.IsBreak() || !p.state.Modified) throw;
      return AskSaveAfterFault(p, fault);
    }
    SaveOnExit(p);
    p.catalogue->Release();
    if (beforeShutDown) beforeShutDown(p);
    ShutDown(p);
    return {};
  } catch (const RunTimeError& e) {
    if (e.IsHangUp()) return KeepAfterHangUp(p, e);
    return {e.number(), e.report()};
  }
}
