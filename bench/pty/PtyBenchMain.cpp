// The built program measured through a pseudo-terminal: the bytes it
// writes for each step of a scripted journey, its processor time while it
// waits, and its start-up. Ends with the one table of `make bench`: the
// rows in the file --rows-before=PATH names (the benchmarks' figures)
// first, then these. --program=PATH measures another build of it.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/PairFiles.h"
#include "catalogue/ProgramState.h"
#include "common/BenchTable.h"
#include "common/MadeUpCatalogue.h"
#include "pty/HugePaste.h"
#include "pty/Journey.h"
#include "pty/Peers.h"
#include "pty/StartUps.h"
#include "support/PtySession.h"
#include "support/TempFolder.h"

namespace {

// Used for the medians; the peak memory row counts one run more, the journey.
constexpr int StartUpRuns = 20;
// A full catalogue refuses a new movie, and the journey enters one.
constexpr int JourneyMovies = MaxMovies - 100;

// Byte counts may equal their target, whereas the times and memory sizes below must stay under
// theirs.
constexpr std::size_t TypedCharTarget = 4, HelpOpenTarget = 8000;
constexpr double IdleTargetMs = 10, StartUpCpuTargetMs = 20;
// In bytes, while peaks are measured in KiB: 7812 KiB is 7,999,488 bytes and holds, 7813 KiB is
// 8,000,512 and does not. The table spells out "< 8 MB" and "< 64 MB" as fixed text, so a change
// here needs one there.
constexpr long PeakTargetBytes = 8'000'000, PastePeakTargetBytes = 64'000'000;
constexpr double PasteEnterTargetMs = 100;

// The built help file as vcr.hlp, and a catalogue of made-up movies
// written as the program stores it.
void PutCatalogue(const TempFolder& folder, int movies) {
  folder.AddHelpFile();
  // Slots 1..MaxMovies as 151-byte records, then the count, low byte first.
  const ProgramState s = MadeUpCatalogue(movies);
  // Starts at slot 1 and copies the records as they lie in memory, slots without a movie included,
  // so the file has the same size for any count.
  folder.Write(RecordsFileName,
               std::string(reinterpret_cast<const char*>(&s.Movies[1]), RecordsFileSize));
  // 2500 movies, 0x09C4, are written as 0xC4 and then 0x09.
  folder.Write(CountFileName, {static_cast<char>(movies & 0xFF), static_cast<char>(movies >> 8)});
}

std::string Bytes(std::size_t n) { return std::to_string(n) + " B"; }

std::string Format(const char* format, double value) {
  // Room for 63 characters and the closing zero; snprintf cuts off anything longer.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// From KiB to decimal megabytes, the unit of the targets: 5000 KiB is 5,120,000 bytes and gives
// "5.1 MB".
std::string Megabytes(long kib) { return Format("%.1f MB", static_cast<double>(kib) * 1024 / 1e6); }

TableRow ByteRow(std::string figure, std::size_t bytes) {
  // The last two cells, target and verdict, stay empty because the figure is only reported.
  return {std::move(figure), Bytes(bytes), "", ""};
}

TableRow IdleRow(std::string figure, const IdleCost& idle) {
  // The verdict is on processor time alone: 1,500,000 ns gives "1.500 ms" and holds against 10 ms,
  // however long the wait named in the label was.
  const double ms = static_cast<double>(idle.cpuNs) / 1e6;
  return {std::move(figure) + Format(", %.1f s", idle.seconds),
          Format("%.3f ms", ms) + ", " + Bytes(idle.bytes), Format("< %.0f ms", IdleTargetMs),
          Holds(ms < IdleTargetMs)};
}

// The same figure of each peer that has it: "nano 19 B, vim 13 B".
std::string PeersSay(const std::vector<PeerFigures>& peers,
                     const std::function<std::optional<std::size_t>(const PeerFigures&)>& figure) {
  // Stays empty when no peer has the figure, and Joined then adds no separator.
  std::string said;
  for (const PeerFigures& p : peers)
    if (const auto bytes = figure(p))
      said += (said.empty() ? "" : ", ") + p.name + " " + Bytes(*bytes);
  return said;
}

std::string Joined(std::string target, const std::string& peers) {
  // "≤ 8000 B" and "nano 900 B" become "≤ 8000 B; nano 900 B"; if either is empty the other stands
  // alone.
  if (peers.empty()) return target;
  return target.empty() ? peers : target + "; " + peers;
}

std::vector<TableRow> Rows(const JourneyFigures& j, const StartUpFigures& s,
                           const HugePasteFigures& paste, const std::vector<PeerFigures>& peers) {
  // The paste is kept out of this peak, as it has a row and a higher target of its own.
  const long peakKiB = std::max(j.peakKiB, s.peakKiB);
  const auto vim =
      std::find_if(peers.begin(), peers.end(), [](const auto& p) { return p.name == "vim"; });
  // Without vim's figures only the fixed target counts. With them both must hold: 4 bytes pass the
  // fixed target but fail if vim needed 3.
  const bool typedHolds = j.typedLargest <= TypedCharTarget &&
                          (vim == peers.end() || j.typedLargest <= vim->typedLargest);
  // Takes a plain function pointer, so the lambdas passed to it can't capture, and they must
  // return exactly an optional. Those that read a plain count therefore name their return type,
  // while the ones reading an optional field need not.
  const auto say = [&](std::optional<std::size_t> (*figure)(const PeerFigures&)) {
    return PeersSay(peers, figure);
  };
  // Each row gives the figure, its value, the target or the peers' values, and the verdict. The
  // order here is the order in the table.
  return {
      {"Bytes: the title, the first frame, terminal set-up included", Bytes(j.title),
       say([](const PeerFigures& p) -> std::optional<std::size_t> { return p.start; }), ""},
      {"Bytes: one character typed into a field (largest of " + std::to_string(j.typedCount) + ")",
       Bytes(j.typedLargest),
       Joined(
           "≤ " + Bytes(TypedCharTarget) + " and ≤ vim's",
           say([](const PeerFigures& p) -> std::optional<std::size_t> { return p.typedLargest; })),
       Holds(typedHolds)},
      {"Bytes: Home in a field", Bytes(j.home),
       say([](const PeerFigures& p) -> std::optional<std::size_t> { return p.home; }), ""},
      {"Bytes: End in a field", Bytes(j.end),
       say([](const PeerFigures& p) -> std::optional<std::size_t> { return p.end; }), ""},
      {"Bytes: opening help", Bytes(j.helpOpen),
       Joined("≤ " + Bytes(HelpOpenTarget), say([](const PeerFigures& p) { return p.helpOpen; })),
       Holds(j.helpOpen <= HelpOpenTarget)},
      {"Bytes: closing help", Bytes(j.helpClose),
       Joined("≤ the main menu painted whole: " + Bytes(j.menuWhole),
              say([](const PeerFigures& p) { return p.helpClose; })),
       Holds(j.helpClose <= j.menuWhole)},
      {"Bytes: a key that changes nothing on the screen", Bytes(j.unchanged), "0 B",
       Holds(j.unchanged == 0)},
      ByteRow("Bytes: the first page of the listing of all movies", j.firstPage),
      {"Bytes: its next page", Bytes(j.nextPage), say([](const PeerFigures& p) { return p.page; }),
       ""},
      ByteRow("Bytes: the whole journey", j.whole),
      IdleRow("Idle: processor time at the title, its whole wait", j.titleWait),
      IdleRow("Idle: processor time at the main menu", j.menuIdle),
      IdleRow("Idle: processor time at a field", j.fieldIdle),
      {"Start-up to the title, 2500 movies (median of " + std::to_string(s.runs) + ")",
       Format("%.1f ms", s.medianSeconds * 1e3), "", ""},
      {"Start-up to the title, processor time (median of " + std::to_string(s.runs) + ")",
       Format("%.2f ms", s.medianCpuMs), Format("< %.0f ms", StartUpCpuTargetMs),
       Holds(s.medianCpuMs < StartUpCpuTargetMs)},
      {"Peak resident memory (highest of " + std::to_string(s.runs + 1) + " runs)",
       Megabytes(peakKiB), "< 8 MB", Holds(peakKiB * 1024 < PeakTargetBytes)},
      {"Paste of " + std::to_string(paste.megabytes) + " MB into a field: Enter after it acts in",
       Format("%.1f ms", paste.enterActsMs), Format("< %.0f ms", PasteEnterTargetMs),
       Holds(paste.enterActsMs < PasteEnterTargetMs)},
      {"Paste of " + std::to_string(paste.megabytes) + " MB into a field: peak resident memory",
       Megabytes(paste.peakKiB), "< 64 MB", Holds(paste.peakKiB * 1024 < PastePeakTargetBytes)},
  };
}

}  // namespace

// Reads the flags, runs the journey, the start-ups, the paste and the peers in turn while their
// logs go to standard output, and prints the table last. An exception from a measurement gives
// status 1 and no table. A missed target shows only in its row and leaves the status at 0.
int main(int argc, char** argv) {
  constexpr std::string_view RowsFlag = "--rows-before=", ProgramFlag = "--program=";
  std::vector<TableRow> rows;
  std::string program = CASSADEX_BINARY;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(RowsFlag)) {
      // Replaces the rows rather than adding to them, so the last of several such flags counts.
      rows = ReadRows(std::string(arg.substr(RowsFlag.size())));
    } else if (arg.starts_with(ProgramFlag)) {
      program = arg.substr(ProgramFlag.size());
    } else {
      std::cerr << "usage: cassadex_pty_bench [--rows-before=PATH] [--program=PATH]\n";
      // Any unknown argument stops the run before anything is measured, with a status distinct
      // from a failed measurement.
      return 2;
    }
  }
  try {
    std::cout << "\nThe program on a pseudo-terminal of 80 x 25, TERM=" << PtyTerminalType
              << ", LC_ALL=C.UTF-8; a step ends after " << PtyOptions{}.quiet.count()
              << " ms without output.\nThe journey, " << JourneyMovies << " movies:\n";
    const TempFolder journeyFolder(TempFolder::Place::Stay);
    PutCatalogue(journeyFolder, JourneyMovies);
    const JourneyFigures journey = RunJourney(program, journeyFolder.path().string(), std::cout);
    std::cout << "Start-up, " << MaxMovies << " movies:\n";
    // A second folder, because the start-ups are measured with a full catalogue, while the journey
    // and the paste need room for a new movie.
    const TempFolder fullFolder(TempFolder::Place::Stay);
    PutCatalogue(fullFolder, MaxMovies);
    const StartUpFigures startUp =
        RunStartUps(program, fullFolder.path().string(), StartUpRuns, std::cout);
    std::cout << "A huge paste:\n";
    // Uses the folder in which the journey saved its movie. The 100 places left free at the start
    // leave room for this run's movie too, and the run declines to save it.
    const HugePasteFigures paste = RunHugePaste(program, journeyFolder.path().string(), std::cout);
    std::cout << "The same steps in other programs, where they have them:\n";
    const std::vector<PeerFigures> peers = RunPeers(std::cout);
    if (journey.askedTheTerminal)
      std::cout << "Note: the program asked the terminal something this harness does not answer.\n";
    const std::vector<TableRow> measured = Rows(journey, startUp, paste, peers);
    // Added behind the rows read from the file, so those stay at the top.
    rows.insert(rows.end(), measured.begin(), measured.end());
  } catch (const std::exception& e) {
    std::cerr << "cassadex_pty_bench: " << e.what() << '\n';
    return 1;
  }
  std::cout << '\n';
  PrintTable(std::cout, rows);
}
