/*
 * Writes reports to the printer: the whole catalogue, the entries of a match listing, or one
 * movie's sheet. Listing entries pass through WriteListEntry with the Paper medium, which counts
 * lines in LineCount and calls EndPaperPage at a full page. AskFormFeed closes the report through
 * EndReport, so it comes after the last line.
 */
#include "lookup/PrintedReports.h"

#include <string>

#include "catalogue/MovieFields.h"
#include "lookup/ListingLines.h"
#include "screen/Colours.h"
#include "ui/Help.h"
#include "ui/Prompts.h"

namespace {

constexpr std::string_view HeaderLine =
    "MOVIE                                      TYPE       TAPE   COMMENT";
constexpr std::string_view TitleLine = "             Brightfold's Cassadex";
constexpr std::string_view TotalLabel = "                                Total Movies = ";
constexpr std::string_view FormFeed = "\f";
constexpr std::string_view SheetIndent = "                    ";

// LineCount leaves out the two header lines, so a full page holds 57 counted lines under a header
// of two.
void EndPaperPage(Program& p) {
  p.printer.WriteLine(FormFeed);
  PrintListHeader(p);
}

void WritePaperLine(Program& p, std::string_view line) { p.printer.WriteLine(line); }

// 19 movies of three lines fill a page.
constexpr ListingMedium Paper{2, 55, WritePaperLine, EndPaperPage};

}  // namespace

void PrintListHeader(Program& p) {
  p.printer.WriteLine(HeaderLine);
  p.printer.WriteLine(std::string(HeaderLine.size(), '-'));
}

void PrintListEntry(Program& p, std::int16_t slot) { WriteListEntry(p, slot, Paper); }

void PrintAllMovies(Program& p) {
  // The count may be left over from another listing; starting above 0 would end the first page
  // early.
  p.state.LineCount = 0;
  p.printer.WriteLine(TitleLine);
  p.printer.WriteLine();
  PrintListHeader(p);
  for (std::int16_t slot = 1; slot <= p.state.MovieCount; ++slot) PrintListEntry(p, slot);
  p.printer.WriteLine();
  p.printer.WriteLine(std::string(TotalLabel) + std::to_string(p.state.MovieCount));
  AskFormFeed(p);
}

void PrintMovieSheet(Program& p) {
  const MovieRec& movie = p.state.Movies[p.state.CurrentIndex];
  p.printer.WriteLine();
  for (int field = 0; field < FieldCount; ++field)
    p.printer.WriteLine(std::string(SheetIndent) + PadToWidth(FieldLabels[field], 11, ' ') +
                        std::string(FieldText(movie, field)));
  p.printer.WriteLine();
}

void AskFormFeed(Program& p) {
  p.console.ClearScreen();
  p.toolkit.WriteCentered(12, White, Blue, "Do you want a Form Feed ?");
  AskYesNo(p);
  p.console.ClearScreen();
  // The form feed goes out before EndReport because a write after it would open a new report.
  if (p.state.Answer) p.printer.WriteLine(FormFeed);
  p.printer.EndReport();
}

void AskPrintAll(Program& p) {
  p.state.HelpPage = PrintAllHelp;
  p.console.ClearScreen();
  // Only Y sets Answer below, so a yes left from an earlier question must be cleared first.
  p.state.Answer = false;
  p.toolkit.WriteCentered(12, White, Blue, "Do you want to Print ALL movies ?");
  const KeyCode key = p.toolkit.GetKeyCode();
  p.state.LastKey = key.code;
  if (key.Is(KeyF1))
    ShowHelp(p);
  else if (p.state.LastKey == 'Y' || p.state.LastKey == 'y')
    p.state.Answer = true;
  p.console.ClearScreen();
  if (p.state.Answer) PrintAllMovies(p);
}
