/*
 * Shows one fixed-size page of the help file in a full-screen window: ShowHelp opens the window,
 * LoadHelpPage fills HelpText with the record HelpPage picks, and the window closes after a key.
 */
#include "ui/Help.h"

#include <fcntl.h>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "screen/Colours.h"
#include "ui/HelpFileSearch.h"

namespace {
constexpr off_t HelpRecordSize = sizeof(ProgramState::HelpText);
}

void LoadHelpPage(Program& p) {
  const auto path = FindHelpFile(p.settings.helpFile.c_str(), RunningProgram());
  if (!path) throw RunTimeError(Exit::FileNotFound, "opening vcr.hlp");
  // A FIFO or a device would hold the program up: refused at once.
  PosixFile file = OpenRegularFile(path->string(), path->string(), O_RDONLY);
  // Records lie end to end from the start of the file, so page 3 begins three record sizes in.
  file.Seek(HelpRecordSize * p.state.HelpPage);
  file.ReadExactly(p.state.HelpText.data(), HelpRecordSize);
  file.Close();
}

void ShowHelp(Program& p) {
  Toolkit& tk = p.toolkit;
  tk.OpenWindow(1, 1, 80, 25, White, Cyan, 176);
  tk.WriteCentered(2, Yellow, Cyan, "Help Screen");
  p.console.GotoXY(2, 3);
  LoadHelpPage(p);
  for (int i = 0; i < HelpLines; ++i) tk.WritePlain(3, i + 3, p.state.HelpText[i].view());
  tk.WriteCentered(24, White, Cyan, "Press any key to continue");
  tk.GetKeyCode();
  tk.CloseWindow();
}
