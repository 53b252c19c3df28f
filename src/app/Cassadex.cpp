#include "app/Cassadex.h"

#include <chrono>

#include "app/MainMenu.h"
#include "app/SaveOnExit.h"
#include "app/Title.h"
#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/RecoveryPairs.h"
#include "screen/Colours.h"
#include "ui/Program.h"

namespace {

// A save waiting for another's lock ends on a signal as a hang-up would,
// so that what changed is kept.
void TakeCatalogue(Program& p) {
  if (!p.catalogue) p.catalogue = std::make_unique<CatalogueLock>(std::string());
  if (p.catalogue->status() == CatalogueLock::Status::Busy)
    throw RunTimeError(CatalogueBusyStatus, "locking vcr.dat: " + BusyMessage(*p.catalogue));
  p.catalogue->SetPairWait({std::chrono::seconds(10),
                            [&p] {
                              if (p.layer.backend.BreakPending()) throw RunTimeError::HangUp();
                            },
                            [&p](const std::string& line) { p.notices.push_back(line); }});
}

RunResult WithNotices(RunResult result, const Program& p) {
  for (const std::string& line : p.notices)
    result.report += (result.report.empty() ? "" : "\n") + std::string("cassadex: ") + line;
  return result;
}

void StartUp(Program& p) {
  p.toolkit.CursorOff();
  p.console.SetTextBackground(Blue);
  p.console.SetTextColor(LightCyan);
  p.console.ClearScreen();
  AllocateCatalogue(p.state);
  p.state.Modified = false;
  TakeCatalogue(p);
  LoadCatalogue(p.state, *p.catalogue, p.settings.keptCopies);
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

// The terminal went away, the system asked the program to end, or the
// save failed: what changed is kept beside the catalogue, never over it.
RunResult KeepChanges(Program& p, RunResult o) {
  if (!p.state.Modified || p.state.Movies.empty() || !p.catalogue) return o;
  try {
    const std::string pair =
        WriteRecoveryPair(p.state, p.catalogue->folder(), p.settings.stateHome);
    o.report += std::string(o.report.empty() ? "" : "\n") +
                "cassadex: the unsaved changes are kept in " + pair;
  } catch (const RunTimeError& e) {
    o.report += std::string(o.report.empty() ? "" : "\n") +
                "cassadex: no folder took a recovery copy of the unsaved changes: " + e.report();
  }
  return o;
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
    return KeepChanges(p, {saving.number(), fault.report() + "\n" + saving.report()});
  }
  return {fault.number(), fault.report()};
}

RunResult RunWithoutNotices(Program& p, const std::function<void(const Program&)>& beforeShutDown) {
  bool saved = false;  // a fault after the save has nothing more to keep
  try {
    StartUp(p);
    try {
      MainMenuLoop(p);
    } catch (const RunTimeError& fault) {
      if (fault.IsBreak() || !p.state.Modified) throw;
      return AskSaveAfterFault(p, fault);
    }
    SaveOnExit(p);
    saved = true;
    p.catalogue->Release();
    if (beforeShutDown) beforeShutDown(p);
    ShutDown(p);
    return {};
  } catch (const RunTimeError& e) {
    // A hang-up's report is the recovery copy's line alone; Ctrl-Break ends
    // a run as it always did, dropping what changed.
    if (e.IsHangUp() && !saved) return KeepChanges(p, {e.number(), {}});
    if (saved || e.IsBreak()) return {e.number(), e.report()};
    return KeepChanges(p, {e.number(), e.report()});
  }
}

}  // namespace

RunResult RunCassadex(Backend& backend, Printer& printer, const Settings& settings) {
  Program p(backend, printer, settings);
  return RunCassadex(p);
}

RunResult RunCassadex(Program& p, const std::function<void(const Program&)>& beforeShutDown) {
  return WithNotices(RunWithoutNotices(p, beforeShutDown), p);
}
