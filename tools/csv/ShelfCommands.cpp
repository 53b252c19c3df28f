/*
 * Runs the two commands that report on a stored catalogue and its loans, one as a shelf list and
 * one as figures. Both load everything through one helper first and stop with StatusProblem if
 * that fails. The finished text then goes to Emit, whose result is the exit status, or with
 * --print to the printer.
 */
#include "csv/ShelfCommands.h"

#include "csv/FileErrors.h"
#include "csv/LoansFile.h"
#include "csv/ShelfListText.h"
#include "csv/Statistics.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolPrinter.h"
#include "csv/ToolStatus.h"

namespace {

// The catalogue and its loans, or false after saying what stops reading.
bool ReadCollection(const Invocation& in, ProgramState& s, std::vector<Loan>& loans) {
  std::string problem = ReadStoredCatalogue(in.folder, s);
  // Loans are read only once the catalogue is in, so the first problem met is the one reported.
  if (problem.empty()) {
    try {
      loans = ReadLoans(in.folder);
    } catch (const LoansProblem& p) {
      problem = p.what;
    } catch (const RunTimeError& e) {
      problem = Describe(e);
    }
  }
  if (!problem.empty()) in.err << ToolName << ": " << problem << "\n";
  return problem.empty();
}

}  // namespace

int TapesCommand(const Invocation& in) {
  ProgramState s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  const std::vector<ShelfTape> shelf = ShelfList(s, loans);
  if (!in.Has("--print")) return Emit(in.out, in.err, ShelfListForPerson(shelf));
  try {
    PrintReport(PrintedShelfList(shelf));
  } catch (const RunTimeError& e) {
    in.err << ToolName << ": " << e.report() << "\n";
    return StatusProblem;
  }
  // Reached only when PrintReport has not thrown. If this message cannot be written, the status is
  // a problem although the report is already printed.
  return Emit(in.out, in.err, "shelf list printed\n");
}

int StatsCommand(const Invocation& in) {
  ProgramState s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  const std::vector<Figure> figures = Figures(Statistics(s, loans));
  return Emit(in.out, in.err, in.Has("--csv") ? FiguresCsv(figures) : FiguresForPerson(figures));
}
