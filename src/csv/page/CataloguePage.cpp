#include "csv/page/CataloguePage.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/Cp437Text.h"
#include "csv/ShelfList.h"
#include "csv/ShelfListText.h"
#include "csv/Statistics.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"
#include "csv/XmlText.h"
#include "csv/page/PageAssets.h"
#include "csv/page/PageCharts.h"
#include "csv/page/Sha256.h"

namespace {

// A catalogue text as the screen shows it: byte 0 a blank.
std::string Shown(std::string_view bytes) { return XmlEscaped(Cp437ToUtf8(bytes, U' ')); }

// A cell; one holding byte 0, which shows as a blank like byte 32, carries
// its bytes for the script's sort and filter.
std::string Cell(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) return "<td>" + Shown(bytes) + "</td>";
  std::string hex;
  for (const char c : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    hex += two;
  }
  return "<td data-k=\"" + hex + "\">" + Shown(bytes) + "</td>";
}

std::string MovieTable(const Catalogue& s) {
  std::vector<const MovieRec*> movies;
  for (int slot = 1; slot <= s.MovieCount; ++slot) movies.push_back(&s.Movies[slot]);
  std::stable_sort(movies.begin(), movies.end(), [](const MovieRec* a, const MovieRec* b) {
    return NameBefore(a->Name, b->Name);
  });
  std::string html = "<table id=\"movies\">\n<thead><tr>";
  for (const std::string_view label : FieldLabels)
    html += "<th scope=\"col\">" + std::string(label) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const MovieRec* m : movies) {
    html += "<tr>";
    for (int f = 0; f < FieldCount; ++f) html += Cell(FieldText(*m, f));
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

std::string ShelfSection(const std::vector<ShelfTape>& shelf) {
  std::string html = "<section id=\"shelf\">\n<h2>Shelf list by tape</h2>\n<div class=\"tapes\">\n";
  for (const ShelfTape& t : shelf) {
    html += "<div class=\"tape\"><h3>" +
            (t.tape.empty() ? std::string(NoTapeLabel) : Shown(t.tape)) +
            "</h3><p class=\"total\">" + TapeFigures(t) + "</p>";
    if (t.loan) html += "<p class=\"loan\">" + XmlEscaped(LoanWords(*t.loan, t.loan->who)) + "</p>";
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
  for (const std::size_t k : order) kept.push_back(bars[k]);
  return BarChart(id, caption, kept);
}

std::vector<Bar> Bars(const std::vector<TextCount>& counts) {
  std::vector<Bar> bars;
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

std::string CataloguePage(const Catalogue& s, const std::vector<Loan>& loans) {
  const std::string style = PageStyle(), script = PageScript();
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
      "<div class=\"controls\"><label for=\"filter\">Filter</label> "
      "<input type=\"search\" id=\"filter\" autocomplete=\"off\" "
      "placeholder=\"a piece of any field\"></div>\n<main>\n";
  html += MovieTable(s);
  html += ShelfSection(shelf);
  html += StatisticsSection(Statistics(s, loans), shelf);
  return html + "</main>\n<script>" + script + "</script>\n</body>\n</html>\n";
}

int HtmlCommand(const Invocation& in) {
  Catalogue s;
  std::vector<Loan> loans;
  if (!ReadCollection(in, s, loans)) return StatusProblem;
  return Emit(in.out, in.err, CataloguePage(s, loans));
}
