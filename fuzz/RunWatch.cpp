/*
 * Holds a run to its rules at three moments: before each event, when the menu loop ends, and after
 * the end. The first two calls also leave notes for the last: events_ tells that the catalogue
 * loaded, and saved_ with its copies tells what the files should now hold. AtEnd then compares the
 * folder with those notes, or with what start-up would have left. The notes are not reset, so each
 * run needs a RunWatch of its own. A broken rule aborts at once, so later checks can build on
 * earlier ones.
 */
#include "fuzz/RunWatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"
#include "catalogue/MovieFields.h"
#include "catalogue/PairRecord.h"

namespace {

constexpr int MostWindows = 6;  // the title's five and the save question

[[noreturn]] void Broken(const std::string& rule) {
  std::fprintf(stderr, "cassadex_fuzz: broken: %s\n", rule.c_str());
  std::abort();
}

void Expect(bool holds, const std::string& rule) {
  if (!holds) Broken(rule);
}

// Judged by the text of the fields, not by the raw bytes of the record.
bool Blank(const MovieRec& m) {
  for (int field = 0; field < FieldCount; ++field)
    if (!FieldText(m, field).empty()) return false;
  return true;
}

bool BlankFrom(const std::vector<MovieRec>& table, int first) {
  // first may be one past the last slot, as when the count is MaxMovies; the empty range then
  // counts as blank.
  return std::all_of(table.begin() + first, table.end(), Blank);
}

std::string SlotBytes(const std::vector<MovieRec>& table) {
  // Starts at slot 1, as slot 0 is not part of the file, and takes the table's memory as the image
  // of vcr.dat.
  return {reinterpret_cast<const char*>(&table[1]), RecordsFileSize};
}

const std::optional<std::string>& BlankRecords() {
  // Static, because AfterStartUp passes references on and a temporary would be gone by the time
  // they are used.
  static const std::optional<std::string> blank = std::string(RecordsFileSize, '\0');
  return blank;
}

const std::optional<std::string>& ZeroCount() {
  static const std::optional<std::string> zero = CountFile(0);
  return zero;
}

// What start-up leaves of a file: the one put there, else the one it
// creates once the catalogue has loaded.
// An empty vcr.dat is one a first start was stopped making: it is made.
const std::optional<std::string>& AfterStartUp(const std::optional<std::string>& put, bool loaded,
                                               const std::optional<std::string>& created) {
  static const std::optional<std::string> none;
  // The size of created tells vcr.dat from nmbvcr.dat: an empty count file is kept as it was put,
  // while an empty vcr.dat is replaced, provided the catalogue loaded.
  const bool unmadeRecords = put && put->empty() && created && created->size() == RecordsFileSize;
  if (put && !(unmadeRecords && loaded)) return put;
  return loaded ? created : none;
}

// A save writes its part from the start and keeps what lies beyond it.
std::string Overwritten(const std::string& old, const std::string& part) {
  // "abcdef" overwritten by "XY" gives "XYcdef"; an old file no longer than the part vanishes
  // wholly under it.
  return part + (old.size() > part.size() ? old.substr(part.size()) : std::string());
}

}  // namespace

void RunWatch::BeforeEvent() {
  const ProgramState& s = p_.state;
  Expect(s.Movies.size() == std::size_t{MaxMovies} + 1, "the table keeps slots 0 to MaxMovies");
  Expect(s.MovieCount >= 0 && s.MovieCount <= MaxMovies, "MovieCount lies in 0 to MaxMovies");
  Expect(s.HelpPage >= 0 && s.HelpPage <= 5, "HelpPage lies in 0 to 5");
  Expect(p_.toolkit.OpenWindows() <= MostWindows, "at most six windows are open");
  Expect(Grid::Inside(p_.layer.grid.cursor), "the cursor stands on the screen");
  // Looked at on the first event alone, before a key can change the table. The count was checked
  // above, so the start of the range lies within the table.
  if (events_++ == 0) blankAboveCount_ = BlankFrom(s.Movies, s.MovieCount + 1);
}

void RunWatch::BeforeShutDown() {
  const ProgramState& s = p_.state;
  reachedShutDown_ = true;
  Expect(p_.toolkit.OpenWindows() == 0, "every window is closed when the menu loop ends");
  // Both must hold for a save to be expected; otherwise AtEnd demands files as start-up left them.
  saved_ = s.Modified && s.Answer;
  if (!saved_) return;
  savedTable_ = s.Movies;
  savedCount_ = s.MovieCount;
  // Not asked of a catalogue that already had text above its count when it loaded, since that text
  // may still be there.
  if (blankAboveCount_)
    Expect(BlankFrom(savedTable_, savedCount_ + 1),
           "a catalogue blank above its count is saved blank above its count");
}

void RunWatch::AtEnd(const RunResult& outcome, const Grid& shown) const {
  CheckResult(outcome);
  // The headless screen starts as blanks in light grey on black.
  if (outcome.exitCode == 0)
    for (const Cell& c : shown.cells)
      Expect(c == (Cell{' ', 0x07}), "a normal end leaves the screen blank as it was found");
  for (const std::string& name : folder_.Entries())
    Expect(name == RecordsFileName || name == CountFileName || name == PairRecordFileName ||
               name == "vcr.hlp",
           "nothing but the catalogue files is left behind, found " + name);
  if (saved_)
    CheckSaved();
  else
    CheckUntouched();
}

std::optional<std::string> RunWatch::File(const char* name) const {
  if (!std::filesystem::exists(folder_.path() / name)) return std::nullopt;
  return folder_.Read(name);
}

void RunWatch::CheckResult(const RunResult& o) const {
  const std::string what = "exit " + std::to_string(o.exitCode) + " \"" + o.report + "\"";
  switch (o.exitCode) {
    case 0:
      Expect(reachedShutDown_ && o.report.empty(), "a normal end went through shutdown, " + what);
      break;
    case RunTimeError::CtrlBreak: Expect(o.report == "^C", "a Break reports ^C, " + what); break;
    case 2:
      // Allowed only if the case left out vcr.hlp and at least one event was reached.
      Expect(!files_.help && Loaded(), "file not found only for the help file, " + what);
      break;
    case 100:
    case 201: Expect(!Loaded(), "a catalogue that does not load stops start-up, " + what); break;
    default: Broken("an end the case cannot lead to, " + what);
  }
  // With the switch above this works both ways: 100 and 201 need a run without events, and a run
  // without events must end in one of them.
  Expect(Loaded() || o.exitCode == 100 || o.exitCode == 201, "only a bad catalogue stops start-up");
  Expect(!reachedShutDown_ || o.exitCode == 0, "shutdown always ends with status 0, " + what);
}

void RunWatch::CheckSaved() const {
  // A save implies that the catalogue loaded, hence true. AfterStartUp then returns either the
  // file put or the one created, so there is a value to dereference.
  const std::string records =
      Overwritten(*AfterStartUp(files_.records, true, BlankRecords()), SlotBytes(savedTable_));
  // The count takes two bytes, so a third one survives: 05 00 07 saved with a count of 2 becomes
  // 02 00 07.
  const std::string count =
      Overwritten(*AfterStartUp(files_.count, true, ZeroCount()), CountFile(savedCount_));
  Expect(File(RecordsFileName) == records,
         "a save writes slots 1 to MaxMovies, never slot 0, and keeps a longer file's tail");
  Expect(File(CountFileName) == count, "a save writes MovieCount");

  // Reads the files back through the program's own loader, which shows that they are accepted and
  // not merely that their bytes match.
  ProgramState again;
  try {
    AllocateCatalogue(again);
    // The run's own lock is still held, in this same process.
    LoadCatalogue(again, CatalogueLock(""));
  } catch (const RunTimeError& e) {
    Broken("the saved catalogue loads again, " + e.report());
  }
  Expect(again.MovieCount == savedCount_, "the saved count loads again");
  Expect(std::memcmp(&again.Movies[1], &savedTable_[1], RecordsFileSize) == 0,
         "the saved slots load again byte for byte");
}

void RunWatch::CheckUntouched() const {
  // Compares optionals, so a missing file equals an expected nullopt: with no vcr.dat given and a
  // catalogue that did not load, none may have appeared.
  Expect(File(RecordsFileName) == AfterStartUp(files_.records, Loaded(), BlankRecords()),
         "without a save vcr.dat is as start-up left it");
  Expect(File(CountFileName) == AfterStartUp(files_.count, Loaded(), ZeroCount()),
         "without a save nmbvcr.dat is as start-up left it");
}
