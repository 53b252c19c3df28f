#pragma once
// The built program in a real terminal: a tmux server of its own at 80 x 25
// in a fresh folder, where a shell prints a marker line, runs the program
// and keeps the pane open after it, so that what the program handed back
// can be read. Sessions share nothing, so tests run in parallel.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Spot.h"
#include "support/TempFolder.h"

struct SessionOptions {
  std::vector<std::string> environment;  // "NAME=value" for the program
  bool helpFile = false;                 // put the built help file there as vcr.hlp
  // Puts files into the session's folder before the program starts.
  std::function<void(const std::filesystem::path& folder)> prepare = nullptr;
  bool captureOutput = false;             // keep every byte written to the terminal, for Output()
  std::string program = CASSADEX_BINARY;  // the program the session runs
};

class TmuxSession {
 public:
  static constexpr std::string_view Marker = "cassadex-terminal-test-marker";

  explicit TmuxSession(const SessionOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& Folder() const { return folder_.path(); }

  // tmux key names ("Enter", "F1", "M-1", "C-c"), each one key.
  void Keys(const std::vector<std::string>& names);
  // Bytes as the terminal would send them.
  void Bytes(std::string_view bytes);
  // Text pasted as tmux pastes it: bracketed when the program asked for it.
  void Paste(const std::string& text);
  void Resize(int cols, int rows);

  std::string Screen();
  // The screen with its colours as SGR sequences.
  std::string ColouredScreen();
  // A tmux format about the pane, such as "#{alternate_on}".
  std::string Query(const std::string& format);
  // Every byte written to the terminal so far, when captured; the capture
  // ends here.
  std::string Output();
  // The same while the capture goes on: what has come through it yet.
  std::string OutputSoFar();

  // Waits a few seconds at most; on failure the message shows the screen.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& condition,
                                       std::string_view what);
  ::testing::AssertionResult WaitForText(std::string_view text);
  // The program's exit status, once it has ended.
  std::optional<int> WaitForExit();
  pid_t ProgramPid();

  // The terminal's modes are back: the normal screen, the cursor shown and
  // no mouse reporting; with shellScreen, the shell's screen with the
  // marker too, as a terminal with an alternate screen gives it back.
  ::testing::AssertionResult HandedBack(bool shellScreen = true);

 private:
  std::string Tmux(const std::vector<std::string>& args);

  const TempFolder folder_{TempFolder::Place::Stay};
  std::string socket_;
};

// Waits for the main menu, after the title (a key ends it when given).
::testing::AssertionResult ReachMenu(TmuxSession& session);
// The program still runs with the main menu up: a terminal too small
// brings its notice, and the menu comes back when it is large again.
::testing::AssertionResult MenuStillUp(TmuxSession& session);

// Row `row` (from 1) of a captured screen.
std::string RowOf(std::string_view screen, int row);
// The width characters of a captured screen from start on, in UTF-8;
// blanks past the end of the row.
std::string TextAt(std::string_view screen, OneBasedSpot start, int width);

// A string capability of a terminal type as terminfo has it, empty where
// the type has none.
std::string TerminfoString(const std::string& type, const std::string& capability);

// How one cell of a coloured screen looks: SGR colour codes as text
// ("31", "97", "39" for the terminal's own), bold, reverse and underline.
struct CellLook {
  std::string fg = "39", bg = "49";
  bool bold = false, reverse = false, underline = false;
};
// The look of the cell at spot; past the end of its row, the look the row
// ends in.
CellLook LookAt(std::string_view colouredScreen, OneBasedSpot spot);
// The looks of every cell tmux gives, row by row, the attributes carried
// from row to row as tmux writes them. tmux leaves out the blanks at the
// end of a row, whatever their colours, so a row has only the cells up to
// its last character.
std::vector<std::vector<CellLook>> RowLooks(std::string_view colouredScreen);
