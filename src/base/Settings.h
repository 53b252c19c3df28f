#pragma once
// What the environment tells the program and its companion tool, read once
// by each entry point and handed down: nothing below the entry points asks
// the process, so a test says what it wants by building one of these.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

inline constexpr int DefaultKeptCopies = 5;

// Which mouse reports the program asks the terminal for: none, button
// presses only, or presses and every move of the pointer.
enum class MouseReports : std::uint8_t { None, Clicks, All };

struct Settings {
  // Both programs'.
  // CASSADEX_PRINTER: the file or device reports go to, or "|command" to
  // run with each report on its input; empty: LPT1 in the current folder.
  std::string printer;
  // CASSADEX_PRINTER_CHARSET: the character set the printer reads, any
  // iconv name; empty: the reports' code page 437 bytes as they are.
  std::string printerCharset;
  // CASSADEX_BACKUPS: how many kept copies a save leaves; 0 makes none.
  int keptCopies = DefaultKeptCopies;
  // XDG_STATE_HOME when it is absolute, else $HOME/.local/state: where a
  // recovery copy goes when the catalogue's folder takes none.
  std::string stateHome;

  // The program's.
  std::string helpFile;                    // CASSADEX_HELP; empty: looked for
  std::string terminalType;                // TERM
  MouseReports mouse = MouseReports::All;  // CASSADEX_MOUSE
  // CASSADEX_SCREEN_READER=1: the cursor always shown, where the user
  // reads or acts next.
  bool screenReader = false;
  // NO_COLOR set and not empty: no colours, only the terminal's attributes.
  bool noColour = false;
  // ESCDELAY, the wait that tells Esc from the start of a key's sequence;
  // none: the decoder's own.
  std::optional<int> escDelayMs;

  // The companion's: where a scratch file is made (TMPDIR).
  std::string scratchFolder = "/tmp";
  // Whether its standard output is a terminal, which takes no binary file.
  bool outIsTerminal = false;
  // The companion's own absolute path, which sync names to git as the
  // driver of the catalogue's files; read by its entry point.
  std::string toolPath;
};

// The value of an environment variable, or null when it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// A setting that does not read (a count that is no whole number from 0 up)
// keeps its default; any spelling of off, 0, no or false switches the mouse
// off, and of clicks keeps its presses only.
Settings ReadSettings(const EnvironmentLookup& lookup);
