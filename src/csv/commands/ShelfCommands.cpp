/*
 * Both commands load the catalogue and loans with ReadCollection, return StatusProblem if that
 * fails, and hand finished text to Emit, whose result becomes the exit status.
 */
#include "csv/commands/ShelfCommands.h"

#include "base/RunTimeError.h"
#include "csv/ShelfListText.h"
#include "csv/Statistics.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolPrinter.h"
#include "csv/ToolStatus.h"

int TapesCommand(const Invocation& in) {
  Catalogue s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  const std::vector<ShelfTape> shelf = ShelfList(s, loans);
  if (!in.Has("--print")) return Emit(in.out, in.err, ShelfListForPerson(shelf));
  try {
    PrintReport(PrintedShelfList(shelf), in.settings);
  } catch (const RunTimeError& e) {
    // A printing failure returns here, so the message that the list was printed follows only a
    // PrintReport that did not throw.
    in.err << ToolName << ": " << e.report() << "\n";
    return StatusProblem;
  }
  return Emit(in.out, in.err, "shelf list printed\n");
}

int StatsCommand(const Invocation& in) {
  Catalogue s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  const std::vector<Figure> figures = Figures(Statistics(s, loans));
  return Emit(in.out, in.err, in.Has("--csv") ? FiguresCsv(figures) : FiguresForPerson(figures));
}
