#include "ui/Help.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "screen/Colours.h"
#include "screen/RunTimeError.h"

namespace {

constexpr const char* HelpFile = "vcr.hlp";
constexpr off_t HelpRecordSize = sizeof(ProgramState::HelpText);

int OpenErrorNumber(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ELOOP: case ENAMETOOLONG: return 3;
    case EMFILE: case ENFILE: return 4;
    default: return 5;
  }
}

}  // namespace

void LoadHelpPage(Program& p) {
  const int fd = open(HelpFile, O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RunTimeError(OpenErrorNumber(errno), "opening vcr.hlp");
  const ssize_t got = pread(fd, p.state.HelpText.data(), HelpRecordSize,
                            HelpRecordSize * p.state.HelpPage);
  close(fd);
  if (got != HelpRecordSize) throw RunTimeError(100, "reading vcr.hlp");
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
