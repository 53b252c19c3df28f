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

struct SessionOptions {
  std::vector<std::string> environment;  // "NAME=value" for the program
  bool helpFile = false;                 // put the built help file there as vcr.hlp
  // Puts files into the session's folder before the program starts.
  std::function<void(const std::filesystem::path& folder)> prepare = nullptr;
};

class TmuxSession {
 public:
  static constexpr std::string_view Marker = "cassadex-terminal-test-marker";

  explicit TmuxSession(const SessionOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // tmux key names ("Enter", "F1", "M-1", "C-c"), each one key.
  void Keys(const std::vector<std::string>& names);
  // Bytes as the terminal would send them.
  void Bytes(std::string_view bytes);
  void Resize(int cols, int rows);

  std::string Screen();
  // The screen with its colours as SGR sequences.
  std::string ColouredScreen();
  // A tmux format about the pane, such as "#{alternate_on}".
  std::string Query(const std::string& format);

  // Waits a few seconds at most; on failure the message shows the screen.
  ::testing::AssertionResult WaitUntil(const std::function<bool()>& condition,
                                       std::string_view what);
  ::testing::AssertionResult WaitForText(std::string_view text);
  // The program's exit status, once it has ended.
  std::optional<int> WaitForExit();
  pid_t ProgramPid();

  // The shell's screen is back, with the marker, the cursor shown and no
  // mouse reporting.
  ::testing::AssertionResult HandedBack();

 private:
  std::string Tmux(const std::vector<std::string>& args);

  std::filesystem::path folder_;
  std::string socket_;
};

// Waits for the main menu, after the title (a key ends it when given).
::testing::AssertionResult ReachMenu(TmuxSession& session);
// The program still runs with the main menu up: a terminal too small
// brings its notice, and the menu comes back when it is large again.
::testing::AssertionResult MenuStillUp(TmuxSession& session);

// Row `row` (from 1) of a captured screen.
std::string RowOf(std::string_view screen, int row);

// How one cell of a coloured screen looks: SGR colour codes as text
// ("31", "97", "39" for the terminal's own), bold and reverse.
struct CellLook {
  std::string fg = "39", bg = "49";
  bool bold = false, reverse = false;
};
// The look of the cell at col, row (from 1); past the end of its row, the
// look the row ends in.
CellLook LookAt(std::string_view colouredScreen, int col, int row);
