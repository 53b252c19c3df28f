// The catalogue page's search as a person types it, in headless Chromium
// with the processor slowed four times: a page of 2500 made-up movies, a
// few titles typed letter by letter (with typos, an article, a word only
// begun, one that matches nothing) and wiped again. Each keystroke is
// timed from its input event to the page laid out anew. Prints the
// figures; --add-rows=PATH adds them to the rows of `make bench`'s table.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/BenchTable.h"
#include "common/MadeUpCatalogue.h"
#include "csv/DevTools.h"
#include "csv/page/CataloguePage.h"
#include "support/TempFolder.h"

namespace {

constexpr double SlowedBy = 4, TargetMs = 50;
// A quick typist's pace, between one key's answer and the next key.
constexpr int PauseMs = 150;
constexpr int PhoneWidth = 390, PhoneHeight = 844;

// Typed a letter at a time, then wiped a letter at a time.
constexpr const char* Typed[] = {"retrun of the kign", "the lost city", "ghost sea 4", "m", "zzzz"};

constexpr const char* Typing = R"js(
  (async function (typed, pause) {
    var box = document.getElementById('find'), times = [];
    async function key(text) {
      box.value = text;
      var start = performance.now();
      box.dispatchEvent(new Event('input'));
      void document.body.offsetHeight;  // the answer laid out
      times.push((performance.now() - start) + ' ' + document.getElementById('shown').textContent);
      // What the page does between keys is done before the next.
      await new Promise(function (done) { setTimeout(done, pause); });
    }
    for (var text of typed) {
      for (var k = 1; k <= text.length; k++) await key(text.slice(0, k));
      for (var k = text.length - 1; k >= 0; k--) await key(text.slice(0, k));
    }
    return times.join(' ');
  })
)js";

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string addRows;
  for (int k = 1; k < argc; ++k)
    if (const std::string_view a = argv[k]; a.starts_with("--add-rows=")) addRows = a.substr(11);

  const ProgramState s = MadeUpCatalogue(MaxMovies);
  TempFolder folder;
  folder.Write("catalogue.html", CataloguePage(s, {}, "2026-01-01"));
  DevToolsPage page(PhoneWidth, PhoneHeight, true);
  if (!page.ok() || !page.Open((folder.path() / "catalogue.html").string()) ||
      !page.Throttle(SlowedBy)) {
    std::cerr << "cassadex_page_bench: " << page.problem() << "\n";
    return 1;
  }
  std::string list = "[";
  for (const char* t : Typed) list += (list.size() > 1 ? "," : "") + JsonString(t);
  std::istringstream said(
      page.Evaluate(Typing + ("(" + list + "], " + std::to_string(PauseMs) + ")")));
  // Each keystroke's time, and how many movies it left shown.
  std::vector<std::pair<double, int>> keys;
  double ms;
  for (int shown; said >> ms >> shown;) keys.emplace_back(ms, shown);
  if (keys.empty()) {
    std::cerr << "cassadex_page_bench: " << page.problem() << "\n";
    return 1;
  }
  std::sort(keys.begin(), keys.end());
  const auto at = [&](double share) {
    return keys[static_cast<std::size_t>(share * static_cast<double>(keys.size() - 1))];
  };
  const std::string what = "Page search, a key of " + std::to_string(keys.size()) + ", CPU / 4, ";
  std::vector<TableRow> rows;
  for (const auto& [name, share] : {std::pair{"median", 0.5}, {"9 in 10", 0.9}, {"slowest", 1.0}}) {
    const auto [time, shown] = at(share);
    rows.push_back({what + name + " (" + std::to_string(shown) + " shown)", Ms(time), "< 50 ms",
                    Holds(time < TargetMs)});
  }
  if (addRows.empty()) {
    PrintTable(std::cout, rows);
    return 0;
  }
  std::vector<TableRow> all = ReadRows(addRows);
  all.insert(all.end(), rows.begin(), rows.end());
  WriteRows(addRows, all);
  return 0;
}
