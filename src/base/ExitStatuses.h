#pragma once
// Every status either program can end with, in one table: what it means
// for cassadex and for cassadex-csv (empty where that program never ends
// with it). The README and both manual pages print these rows word for
// word, and a test holds them together. The code names a status through
// Listed, so that a status missing from the table does not compile.

#include <string_view>

struct ExitStatusRow {
  int status;
  std::string_view cassadex;
  std::string_view csv;
};

// clang-format off
inline constexpr ExitStatusRow ExitStatuses[] = {
  {0,   "a normal end, or -h, --help, --version", "done, or -h, --help, --version"},
  {1,   "the terminal cannot be used (standard input or output not a terminal, TERM unknown)",
        "a problem found, or an operation that failed (for diff: the catalogues differ)"},
  {2,   "run-time error: a file not found (such as no help file at all)",
        "diff: trouble reading a catalogue"},
  {3,   "run-time error: a path not found", ""},
  {4,   "run-time error: too many open files", ""},
  {5,   "run-time error: access denied", ""},
  {64,  "wrong usage", "wrong usage"},
  {70,  "an internal error", "an internal error"},
  {75,  "another program has the catalogue", "the catalogue is in use by a running cassadex"},
  {100, "run-time error: a file shorter than its records, or vcr.dat and nmbvcr.dat from two "
        "different saves", "a pair refused: vcr.dat and nmbvcr.dat from two different saves (check "
        "--accept takes them)"},
  {101, "run-time error: a write cut short (a full disk during a save)", ""},
  {159, "run-time error: the printer's file full", ""},
  {160, "run-time error: the printer failing", ""},
  {162, "run-time error: an input or output fault of the disk", ""},
  {201, "run-time error: a count of movies outside 0 to 2500 in nmbvcr.dat", ""},
  {203, "run-time error: no memory for the catalogue", ""},
  {255, "Ctrl-Break (the signal INT), with nothing saved; or a hang-up (the signals HUP and TERM, "
        "or the terminal going away), with the changes kept as a recovery copy", ""},
};
// clang-format on

enum class ExitProgram { Cassadex, Csv };

// The status, once the table says the program can end with it.
consteval int Listed(int status, ExitProgram program = ExitProgram::Cassadex) {
  for (const ExitStatusRow& row : ExitStatuses)
    if (row.status == status &&
        !(program == ExitProgram::Cassadex ? row.cassadex : row.csv).empty())
      return status;
  throw "an exit status missing from ExitStatuses";
}

// The statuses the code names; the run-time errors of a file operation
// come from the system's error number (ErrorNumber).
namespace Exit {
inline constexpr int Done = Listed(0);
inline constexpr int NoTerminal = Listed(1);
inline constexpr int FileNotFound = Listed(2);
inline constexpr int PathNotFound = Listed(3);
inline constexpr int TooManyOpenFiles = Listed(4);
inline constexpr int AccessDenied = Listed(5);
inline constexpr int Usage = Listed(64);
inline constexpr int InternalError = Listed(70);
inline constexpr int CatalogueBusy = Listed(75);
inline constexpr int FileTooShort = Listed(100);
inline constexpr int WriteCutShort = Listed(101);
inline constexpr int PrinterFull = Listed(159);
inline constexpr int PrinterFailing = Listed(160);
inline constexpr int DiskFault = Listed(162);
inline constexpr int CountOutOfRange = Listed(201);
inline constexpr int NoMemory = Listed(203);
inline constexpr int CtrlBreak = Listed(255);

inline constexpr int ToolDone = Listed(0, ExitProgram::Csv);
inline constexpr int ToolProblem = Listed(1, ExitProgram::Csv);
inline constexpr int ToolUsage = Listed(64, ExitProgram::Csv);
inline constexpr int ToolInternalError = Listed(70, ExitProgram::Csv);
inline constexpr int ToolBusy = Listed(75, ExitProgram::Csv);
inline constexpr int ToolTornPair = Listed(100, ExitProgram::Csv);
}  // namespace Exit
