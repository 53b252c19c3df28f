/*
 * Writes the tapes of ShelfList in two layouts that share the wording of TapeFigures and
 * LoanWords. ShelfListForPerson converts the stored texts to UTF-8 and fits its column to the
 * widest name. PrintedShelfList keeps the stored bytes, uses fixed widths, and sends its lines
 * through PrintedPages, which breaks the pages. The order of tapes and movies is taken as given.
 */
#include "csv/ShelfListText.h"

#include <algorithm>

#include "base/TextHelpers.h"
#include "csv/Cp437Text.h"
#include "csv/RunTimes.h"
#include "csv/TextColumns.h"

namespace {

constexpr std::string_view TitleLine = "             Brightfold's Cassadex";
constexpr std::string_view HeaderLine =
    "TAPE   MOVIE                                      RUN TIME";
constexpr std::string_view TotalLabel = "                                Total Tapes = ";
constexpr std::string_view FormFeed = "\f";
constexpr int PageLines = 57;
constexpr int TapeWidth = 7, NameWidth = 43, PrinterWidth = 80;

std::string Plural(std::size_t n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

// The name comes apart from the loan so that each caller can pass it in its own encoding: UTF-8
// for the terminal, code page 437 for the printer.
std::string LoanWords(const Loan& loan, const std::string& who) {
  return "lent" + (who.empty() ? "" : " to " + who) + " since " + loan.since +
         (loan.due.empty() ? "" : ", due " + loan.due);
}

std::string TapeFigures(const ShelfTape& t) {
  const std::string movies = Plural(t.movies.size(), "movie") + ", ";
  if (t.timed == 0) return movies + "no run time in minutes";
  std::string minutes =
      movies + std::to_string(t.minutes) + " minutes (" + HoursAndMinutes(t.minutes) + ")";
  // The count is added only when some run times did not read: three movies with two timed end in
  // "for 2 of them".
  if (static_cast<std::size_t>(t.timed) == t.movies.size()) return minutes;
  return minutes + " for " + std::to_string(t.timed) + " of them";
}

namespace {

// The printed pages: lines counted from each header, a break after PageLines.
class PrintedPages {
 public:
  // Adds a line without counting it; the title, the header and the form feeds go this way, so they
  // take nothing from the page's 57.
  void Line(std::string_view bytes) {
    text_ += bytes;
    text_ += "\r\n";
  }
  void Header() {
    Line(HeaderLine);
    Line(std::string(HeaderLine.size(), '-'));
  }
  void Counted(std::string_view bytes) {
    Line(bytes);
    // The break follows the 57th line at once, whether or not another line comes, and the new
    // header is already written when the count starts again.
    if (++lines_ < PageLines) return;
    Line(FormFeed);
    Header();
    lines_ = 0;
  }
  // Moves the text out, so it can be called only on an object given up with std::move.
  std::string Text() && { return std::move(text_); }

 private:
  std::string text_;
  int lines_ = 0;
};

}  // namespace

std::string ShelfListForPerson(const std::vector<ShelfTape>& tapes) {
  // The widest name has to be known before the first line is written. It also keeps the
  // subtraction that pads the names from going below zero.
  std::size_t nameWidth = 0;
  for (const ShelfTape& t : tapes)
    for (const MovieRec* m : t.movies)
      nameWidth = std::max(nameWidth, Width(Cp437ToUtf8(m->Name.view())));
  std::string text;
  for (const ShelfTape& t : tapes) {
    text +=
        (t.tape.empty() ? std::string(NoTapeLabel) : Cp437ToUtf8(t.tape)) + ": " + TapeFigures(t);
    if (!t.unread.empty()) {
      text += "; not read as minutes:";
      for (const std::string& r : t.unread) text += " \"" + Cp437ToUtf8(r) + "\"";
    }
    if (t.loan) text += "; " + LoanWords(*t.loan, t.loan->who);
    text += "\n";
    for (const MovieRec* m : t.movies) {
      const std::string name = Cp437ToUtf8(m->Name.view());
      text += "  " + name;
      // A movie without a run time gets no padding, so its line ends with the name.
      if (!m->RunTime.empty())
        text += std::string(nameWidth - Width(name) + 2, ' ') + Cp437ToUtf8(m->RunTime.view());
      text += "\n";
    }
  }
  return text;
}

std::string PrintedShelfList(const std::vector<ShelfTape>& tapes) {
  PrintedPages pages;
  pages.Line(TitleLine);
  pages.Line({});
  pages.Header();
  for (const ShelfTape& t : tapes) {
    bool first = true;
    for (const MovieRec* m : t.movies) {
      // The label stands only on the tape's first movie; the rows after it have blanks in its
      // place.
      pages.Counted(PadToWidth(first ? t.tape : std::string(), TapeWidth, first ? '.' : ' ') +
                    PadToWidth(m->Name.view(), NameWidth, '.') + std::string(m->RunTime.view()));
      first = false;
    }
    const std::string indent(TapeWidth, ' ');
    pages.Counted(indent + TapeFigures(t));
    for (const std::string& r : t.unread)
      pages.Counted(indent + "not read as minutes: \"" + r + "\"");
    if (t.loan) {
      // A name that code page 437 cannot hold is left out, and the line then reads "lent since"
      // and the day.
      const Cp437Conversion who = Utf8ToCp437(t.loan->who);
      // Cut to 80 bytes, which are 80 characters in code page 437, so no character is split.
      pages.Counted((indent + LoanWords(*t.loan, who.problem.empty() ? who.bytes : ""))
                        .substr(0, PrinterWidth));
    }
    // The blank line after a tape counts towards the page like the others.
    pages.Counted({});
  }
  pages.Line({});
  // The movies on no tape form an entry of their own in the list, which is not counted as a tape.
  pages.Line(std::string(TotalLabel) +
             std::to_string(std::count_if(tapes.begin(), tapes.end(),
                                          [](const ShelfTape& t) { return !t.tape.empty(); })));
  pages.Line(FormFeed);
  return std::move(pages).Text();
}
