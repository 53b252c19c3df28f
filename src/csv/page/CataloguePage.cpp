#include "csv/page/CataloguePage.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/Cp437Text.h"
#include "csv/RunTimes.h"
#include "csv/ShelfList.h"
#include "csv/ShelfListText.h"
#include "csv/Statistics.h"
#include "csv/StoredCatalogue.h"
#include "csv/TextColumns.h"
#include "csv/TodayOption.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"
#include "csv/XmlText.h"
#include "csv/page/PageAssets.h"
#include "csv/page/PageCharts.h"
#include "csv/page/Sha256.h"

namespace {

constexpr std::string_view LoanLabel = "Loan";

// A catalogue text as the screen shows it: byte 0 a blank.
std::string Shown(std::string_view bytes) { return XmlEscaped(Cp437ToUtf8(bytes, U' ')); }

// The tape as a number when it is one, digits only, for the sort.
std::optional<long> TapeNumber(std::string_view tape) {
  constexpr std::size_t MostDigits = 9;
  if (tape.empty() || tape.size() > MostDigits) return std::nullopt;
  long n = 0;
  for (const char c : tape) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A cell; one holding byte 0, which shows as a blank like byte 32, carries
// its bytes for the script's sort and filter, and one that reads as a
// number carries it, so that the script sorts by it and never reads the
// field itself.
std::string Cell(std::string_view bytes, std::optional<long> number = std::nullopt) {
  std::string td = "<td";
  if (number) td += " data-n=\"" + std::to_string(*number) + "\"";
  if (bytes.find('\0') != std::string_view::npos) {
    td += " data-k=\"";
    for (const char c : bytes) {
      char two[3];
      std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
      td += two;
    }
    td += "\"";
  }
  return td + ">" + Shown(bytes) + "</td>";
}

// The letters of a catalogue text's longest word, a byte a letter.
std::size_t LongestWord(std::string_view bytes) {
  std::size_t longest = 0, word = 0;
  for (const char c : bytes) {
    word = c == ' ' || c == '\0' ? 0 : word + 1;
    longest = std::max(longest, word);
  }
  return longest;
}

// What each column of the movie table needs room for: its longest word,
// its heading's included, and for the loans a day with its comma
// ("2026-02-01,") and the longest borrower's name, kept whole.
ColumnLetters LongestWords(const Catalogue& s, const std::vector<Loan>& loans) {
  // A heading's bold letters are wider: two more hold them.
  constexpr std::size_t BoldHeading = 2;
  ColumnLetters longest{};
  for (int f = 0; f < FieldCount; ++f) {
    longest[f] = LongestWord(FieldLabels[f]) + BoldHeading;
    for (int slot = 1; slot <= s.MovieCount; ++slot)
      longest[f] = std::max(longest[f], LongestWord(FieldText(s.Movies[slot], f)));
  }
  constexpr std::size_t DayAndComma = 11;
  longest[FieldCount] = loans.empty() ? LongestWord(LoanLabel) + BoldHeading : DayAndComma;
  for (const Loan& loan : loans)
    longest[FieldCount] = std::max(longest[FieldCount], Width(loan.who));
  return longest;
}

// "lent to Ann since 2026-02-01, due 2026-02-14", the name on one line,
// and marked when the due day is past.
std::string LoanHtml(const Loan& loan, const std::string& today) {
  const std::string who = "<span class=\"who\">" + XmlEscaped(loan.who) + "</span>";
  // The days are checked days, digits and dashes only.
  std::string html = LoanWords(loan, loan.who.empty() ? std::string() : who);
  if (loan.Overdue(today)) html += " <strong class=\"overdue\">overdue</strong>";
  return html;
}

std::string MovieTable(const Catalogue& s, const std::vector<ShelfTape>& shelf,
                       const std::string& today) {
  std::map<const MovieRec*, const Loan*> loanOf;
  for (const ShelfTape& t : shelf)
    if (t.loan)
      for (const MovieRec* m : t.movies) loanOf[m] = t.loan;
  std::vector<const MovieRec*> movies;
  for (int slot = 1; slot <= s.MovieCount; ++slot) movies.push_back(&s.Movies[slot]);
  std::stable_sort(movies.begin(), movies.end(), [](const MovieRec* a, const MovieRec* b) {
    return NameBefore(a->Name, b->Name);
  });
  std::string html = "<table id=\"movies\">\n<thead><tr>";
  for (const std::string_view label : FieldLabels)
    html += "<th scope=\"col\">" + std::string(label) + "</th>";
  html += "<th scope=\"col\">" + std::string(LoanLabel) + "</th></tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < movies.size(); ++k) {
    const MovieRec* m = movies[k];
    if (k >= RowsAtOnce && (k - RowsAtOnce) % RowsABody == 0) html += "</tbody>\n<tbody>\n";
    html += "<tr>";
    for (int f = 0; f < FieldCount; ++f) {
      const std::string_view text = FieldText(*m, f);
      std::optional<long> number;
      if (f == Field::Tape) number = TapeNumber(text);
      if (f == Field::RunTime) number = ReadMinutes(text);
      html += Cell(text, number);
    }
    const auto loan = loanOf.find(m);
    html += loan == loanOf.end() ? "<td></td>"
                                 : "<td class=\"loan\">" + LoanHtml(*loan->second, today) + "</td>";
    html += "</tr>\n";
  }
  return html +
         "</tbody>\n</table>\n<p id=\"nothing\" hidden>No movie matches.</p>\n<p id=\"more\" "
         "hidden></p>\n";
}

// The tapes in grids of TapesAGroup, one after the other: off screen a
// group costs nothing, and seeing to a few dozen groups costs less than
// to each tape. The number fills the grid's rows of one to four columns.
constexpr std::size_t TapesAGroup = 48;

std::string ShelfSection(const std::vector<ShelfTape>& shelf, const std::string& today) {
  std::string html = "<section id=\"shelf\">\n<h2>Shelf list by tape</h2>\n<div class=\"tapes\">\n";
  for (std::size_t k = 0; k < shelf.size(); ++k) {
    const ShelfTape& t = shelf[k];
    if (k > 0 && k % TapesAGroup == 0) html += "</div>\n<div class=\"tapes\">\n";
    html += "<div class=\"tape\"><h3>" +
            (t.tape.empty() ? std::string(NoTapeLabel) : Shown(t.tape)) +
            "</h3><p class=\"total\">" + TapeFigures(t) + "</p>";
    if (t.loan) html += "<p class=\"loan\">" + LoanHtml(*t.loan, today) + "</p>";
    html += "<table class=\"tape-movies\">";
    for (const MovieRec* m : t.movies)
      html += "<tr><td>" + Shown(m->Name.view()) + "</td><td>" + Shown(m->RunTime.view()) +
              "</td></tr>";
    html += "</table></div>\n";
  }
  return html + "</div>\n</section>\n";
}

// At most ChartedBars bars, the largest, in the order they came; the
// caption says when some are left out, so that a chart stays small.
std::string CountChart(const std::string& id, std::string caption, const std::vector<Bar>& bars) {
  if (bars.size() <= ChartedBars) return BarChart(id, caption, bars);
  caption += ", the " + std::to_string(ChartedBars) + " largest of " + std::to_string(bars.size());
  std::vector<std::size_t> order(bars.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return bars[a].value > bars[b].value; });
  order.resize(ChartedBars);
  std::sort(order.begin(), order.end());
  std::vector<Bar> kept;
  kept.reserve(order.size());
  for (const std::size_t k : order) kept.push_back(bars[k]);
  return BarChart(id, caption, kept);
}

std::vector<Bar> Bars(const std::vector<TextCount>& counts) {
  std::vector<Bar> bars;
  bars.reserve(counts.size());
  for (const TextCount& c : counts) bars.push_back({Cp437ToUtf8(c.text, U' '), c.count});
  return bars;
}

std::string StatisticsSection(const CollectionStatistics& st, const std::vector<ShelfTape>& shelf) {
  std::string html = "<section id=\"charts\">\n<h2>Statistics</h2>\n<table class=\"figures\">";
  for (const Figure& f : Figures(st))
    if (f.section == "Catalogue" || f.section == "Run time" || f.section == "Loans")
      html += "<tr><td>" + XmlEscaped(f.key) + "</td><td>" + XmlEscaped(f.value) + "</td></tr>";
  html += "</table>\n";
  html += CountChart("by-type", "Movies by type", Bars(st.byType));
  html += CountChart("by-rating", "Movies by rating", Bars(st.byRating));
  std::vector<Bar> stars = Bars(st.byStar);
  if (stars.size() > ChartedStars) stars.resize(ChartedStars);
  html += BarChart("by-star", "The most listed stars", stars);
  std::vector<Bar> minutes;
  for (const ShelfTape& t : shelf)
    if (!t.tape.empty() && t.timed > 0) minutes.push_back({Cp437ToUtf8(t.tape, U' '), t.minutes});
  html += CountChart("per-tape", "Minutes per tape", minutes);
  return html + "</section>\n";
}

}  // namespace

std::string CataloguePage(const Catalogue& s, const std::vector<Loan>& loans,
                          const std::string& today) {
  const std::string style = PageStyle(LongestWords(s, loans)), script = PageScript();
  const std::vector<ShelfTape> shelf = ShelfList(s, loans);
  const std::string total = std::to_string(s.MovieCount);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'sha256-" +
      Sha256Base64(style) + "'; script-src 'sha256-" + Sha256Base64(script) +
      "'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Cassadex catalogue</title>\n<style>" +
      style +
      "</style>\n</head>\n<body>\n"
      "<header><h1>Cassadex catalogue</h1><p id=\"counts\"><span id=\"shown\">" +
      total + "</span> of <span id=\"total\">" + total +
      "</span> movies shown</p></header>\n"
      "<div class=\"controls\"><label for=\"find\">Do I own it?</label> "
      "<input type=\"search\" id=\"find\" autocomplete=\"off\" spellcheck=\"false\" "
      "placeholder=\"a title, typos and all\"></div>\n<main>\n";
  html += MovieTable(s, shelf, today);
  html += ShelfSection(shelf, today);
  html += StatisticsSection(Statistics(s, loans), shelf);
  return html + "</main>\n<script>" + script + "</script>\n</body>\n</html>\n";
}

int HtmlCommand(const Invocation& in, const OutputTarget& target) {
  const std::string today = TodayOf(in);
  if (today.empty()) return StatusUsage;
  Catalogue s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  return WriteOutput(target, CataloguePage(s, loans, today), in.out, in.err);
}
