/*
 * Lends tapes, takes them back and lists them, with the loans in a file beside the catalogue.
 * Changes go through ChangeLoans, which holds the loans lock over reading, changing and writing,
 * so that two commands cannot lose each other's change. The listing commands and the check only
 * read. Each command settles today's date first, since the rules for lending and the overdue marks
 * are judged by it. Tape names are held as CP437 bytes and turned into UTF-8 for showing.
 */
#include "csv/commands/LoanCommands.h"

#include "catalogue/CatalogueFiles.h"
#include "csv/Cp437Text.h"
#include "csv/FileErrors.h"
#include "csv/LoansFile.h"
#include "csv/ShelfList.h"
#include "csv/StoredCatalogue.h"
#include "csv/TextColumns.h"
#include "csv/TodayOption.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

namespace {

int Refuse(const Invocation& in, const std::string& why) {
  in.err << ToolName << ": " << why << "\n";
  return StatusProblem;
}

// Reads the loans under their lock, lets change() change them and writes
// them back when it returns "", or says what it returned.
template <typename Change>
int ChangeLoans(const Invocation& in, Change change) {
  try {
    // Lives to the end of the try block, so it is still held when WriteLoans runs.
    LoansLock lock(in.folder);
    std::vector<Loan> loans = ReadLoans(in.folder);
    // A refusal leaves before WriteLoans, so whatever change() did to the list in memory is
    // dropped and the file stays as it was.
    if (const std::string why = change(loans); !why.empty()) return Refuse(in, why);
    WriteLoans(in.folder, loans);
  } catch (const LoansProblem& p) {
    return Refuse(in, p.what);
  } catch (const RunTimeError& e) {
    return Refuse(in, Describe(e));
  }
  return StatusDone;
}

std::string Quoted(const std::string& tapeBytes) { return "\"" + Cp437ToUtf8(tapeBytes) + "\""; }

// Joins the names of the movies on the first shelf tape that matches, as in "First; Second". A
// loan can outlast its movies, so a tape not found gets a text of its own.
std::string MovieNames(const std::vector<ShelfTape>& shelf, const std::string& tape) {
  for (const ShelfTape& t : shelf) {
    if (!SameTape(t.tape, tape)) continue;
    std::string names;
    for (const MovieRec* m : t.movies)
      names += (names.empty() ? "" : "; ") + Cp437ToUtf8(m->Name.view());
    return names;
  }
  return "(no movie of the catalogue)";
}

// Gives "-" for a loan without a due date, else the date, with " overdue" after it when the loan
// is late as of today.
std::string DueText(const Loan& l, const std::string& today) {
  return l.due.empty() ? "-" : l.due + (l.Overdue(today) ? " overdue" : "");
}

}  // namespace

int LendCommand(const Invocation& in) {
  const std::string today = TodayOf(in);
  if (today.empty()) return StatusUsage;
  Catalogue s;
  if (const std::string problem = ReadStoredCatalogue(in.folder, s); !problem.empty())
    return Refuse(in, problem);
  // The due date is the optional third operand. The first two are read unchecked, so the caller
  // must have made sure of both.
  const std::string due = in.operands.size() > 2 ? in.operands[2] : std::string();
  const int status = ChangeLoans(in, [&](std::vector<Loan>& loans) {
    return Lend(loans, s, in.operands[0], in.operands[1], due, today);
  });
  // The success line is printed only once the loans are written.
  if (status != StatusDone) return status;
  return Emit(in.out, in.err,
              "tape \"" + in.operands[0] + "\" lent to " + in.operands[1] +
                  (due.empty() ? "" : ", due " + due) + "\n");
}

int ReturnCommand(const Invocation& in) {
  const std::string today = TodayOf(in);
  if (today.empty()) return StatusUsage;
  // Needs no catalogue, so a tape can come back even when its movies are gone or the pair cannot
  // be read.
  const int status = ChangeLoans(
      in, [&](std::vector<Loan>& loans) { return Return(loans, in.operands[0], today); });
  if (status != StatusDone) return status;
  return Emit(in.out, in.err, "tape \"" + in.operands[0] + "\" back on " + today + "\n");
}

int LoansCommand(const Invocation& in) {
  const std::string today = TodayOf(in);
  if (today.empty()) return StatusUsage;
  Catalogue s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  std::vector<std::vector<std::string>> rows;
  if (in.Has("--history")) {
    // The tape is typed in UTF-8 and compared as CP437 bytes; a name that cannot be converted is
    // refused before any search.
    const Cp437Conversion tape = Utf8ToCp437(in.Value("--history"));
    if (!tape.problem.empty()) return Refuse(in, "--history: " + tape.problem);
    rows.push_back({"TAPE", "WHO", "SINCE", "DUE", "RETURNED"});
    for (const Loan& l : loans)
      if (SameTape(l.tape, tape.bytes))
        rows.push_back({Cp437ToUtf8(l.tape), l.who, l.since, DueText(l, today),
                        l.Out() ? "(out)" : l.returned});
    // The header is the first row, so a size of 1 means that no loan matched.
    if (rows.size() == 1)
      return Emit(in.out, in.err, "the tape " + Quoted(tape.bytes) + " was never lent\n");
    return Emit(in.out, in.err, Columns(rows));
  }
  const std::vector<ShelfTape> shelf = ShelfList(s, loans);
  const bool overdueOnly = in.Has("--overdue");
  rows.push_back({"TAPE", "WHO", "SINCE", "DUE", "MOVIES"});
  // Returned loans are left out here; they show only in the history of a tape.
  for (const Loan& l : loans)
    if (l.Out() && (!overdueOnly || l.Overdue(today)))
      rows.push_back(
          {Cp437ToUtf8(l.tape), l.who, l.since, DueText(l, today), MovieNames(shelf, l.tape)});
  if (rows.size() == 1)
    return Emit(in.out, in.err, overdueOnly ? "no tape is overdue\n" : "no tape is out on loan\n");
  return Emit(in.out, in.err, Columns(rows));
}

// Returns one line per finding, and an empty list when there is nothing to tell. A loans file that
// cannot be read is itself the one finding.
std::vector<std::string> CheckLoans(const std::string& folder) {
  std::vector<Loan> loans;
  try {
    loans = ReadLoans(folder);
  } catch (const LoansProblem& p) {
    return {p.what};
  } catch (const RunTimeError& e) {
    return {Describe(e)};
  }
  Catalogue s;
  // A pair that cannot be read is named by the check of the pair.
  if (loans.empty() || !ReadStoredCatalogue(folder, s).empty()) return {};
  std::vector<std::string> found;
  const std::string path = CatalogueFilePath(folder, LoansFileName);
  for (const Loan& l : loans) {
    if (!l.Out()) continue;
    bool held = false;
    // Slots run from 1 to MovieCount, and the search stops at the first movie on the tape, since
    // one is enough.
    for (int slot = 1; slot <= s.MovieCount && !held; ++slot)
      held = SameTape(s.Movies[slot].Tape.view(), l.tape);
    if (!held)
      found.push_back(path + ": the tape " + Quoted(l.tape) + ", lent to " + l.who + " since " +
                      l.since + ", holds no movie of the catalogue any more");
  }
  return found;
}
