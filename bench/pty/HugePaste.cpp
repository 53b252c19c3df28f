/*
 * Sends one huge bracketed paste into the name field, then Enter, and times how long the next
 * prompt takes to be complete. The rest of the run only brings the program to an ordinary end,
 * because its peak memory is read from the usage handed over at exit. Each key answers the screen
 * the step before it brought up, so the steps can't be reordered.
 */
#include "pty/HugePaste.h"

#include <chrono>
#include <cstdio>

#include "pty/Script.h"

namespace {

constexpr std::size_t PastedMegabytes = 10;

}  // namespace

HugePasteFigures RunHugePaste(const std::string& program, const std::string& folder,
                              std::ostream& log) {
  PtySession session(Measured(program, folder));
  Script script(session, log);
  script.Took("start: the title", session.Settle(), "Cassadex");
  script.Step("a key: the main menu", " ", "EXIT Program");
  script.Step("E: the name field", "e", "Name ?");

  // 10 << 20 makes 10,485,760 letters between the markers that open and close a bracketed paste.
  session.Send("\033[200~" + std::string(PastedMegabytes << 20, 'x') + "\033[201~");
  // The paste has been taken but for what the terminal still holds.
  const PtyClock::time_point pasted = PtyClock::now();
  session.Send(Keys::Enter);
  const Burst type = session.Settle();
  script.Took("the paste, Enter: the type field", type, "Typ");
  HugePasteFigures f;
  f.megabytes = PastedMegabytes;
  // Measured to the burst's last byte, so the silence that shows the burst is over is not counted.
  f.enterActsMs = std::chrono::duration<double, std::milli>(type.last - pasted).count();

  // Seven Enters leave fields two to eight empty and reach the ninth, which the next step ends.
  for (int field = 2; field < 9; ++field) script.Step("Enter: the next field", Keys::Enter);
  script.Step("Enter: the card complete", Keys::Enter, "Press Any Key");
  script.Step("a key: the next name field", " ", "Name ?");
  script.Step("Enter on an empty name: the main menu", Keys::Enter, "EXIT Program");
  script.Step("X: the save question", "x", "save the file");
  session.Send("n");
  f.peakKiB = EndsWell(session, "the huge paste").usage.ru_maxrss;

  char line[160];
  std::snprintf(line, sizeof line,
                "  %zu MB pasted: Enter acted %.1f ms after it, peak memory %ld KiB\n", f.megabytes,
                f.enterActsMs, f.peakKiB);
  log << line;
  return f;
}
