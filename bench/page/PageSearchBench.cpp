// The catalogue page's search as a person types it, in headless Chromium
// with the processor slowed four times: a page of 2500 made-up movies, a
// few titles typed letter by letter (with typos, an article, a word only
// begun, one that matches nothing) and wiped again, quickly and slowly, on
// a phone and on a desktop screen. Each keystroke is timed from when it
// is due to the frame that shows its answer drawn. The same keys with the
// search stopped give the browser's own time for a key, which moves with
// the machine's load. Prints the figures; --add-rows=PATH adds them to the
// rows of `make bench`'s table.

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
// A quick and a slow typist's pace, between one key's answer and the next
// key: the page draws the rest of a key's answers in the frames after it,
// which a key that comes too soon waits for. With the search stopped
// nothing is left for the next key, so one pace serves: typed right after
// the search at that pace, so that the two meet the same load.
struct Pace {
  const char* name;
  int pauseMs;
  bool alsoStopped;
};
constexpr Pace Paces[] = {{"quick", 150, true}, {"slow", 500, false}};
// Nobody types before the page has been open a moment.
constexpr int SettleMs = 1000;

struct Screen {
  const char* name;
  int width, height;
  bool mobile;
};
constexpr Screen Screens[] = {{"phone", 390, 844, true}, {"desktop", 1000, 800, false}};

// Typed a letter at a time, then wiped a letter at a time.
constexpr const char* Typed[] = {"retrun of the kign", "the lost city", "ghost sea 4", "m", "zzzz"};

// A key's answer is drawn when the frame after it is: the frame's own
// callback, asked for before the key, runs ahead of any the page asks for
// then, and its task comes right after the frame. The page's own work on
// the key, the search and the rows it changes, is timed apart. Stopped,
// the search never hears the key: the box and its frame are the same.
constexpr const char* Typing = R"js(
  (async function (typed, pause, settle, searching) {
    var box = document.getElementById('find'), times = [], due;
    if (!searching)
      window.addEventListener('input', function (event) { event.stopImmediatePropagation(); }, true);
    function wait(ms) { return new Promise(function (done) { setTimeout(done, ms); }); }
    async function key(text) {
      var drawn = new Promise(function (done) {
        requestAnimationFrame(function () { setTimeout(done, 0); });
      });
      var at = performance.now();
      box.value = text;
      box.dispatchEvent(new Event('input'));
      var searched = performance.now() - at;
      await drawn;
      times.push((performance.now() - due) + ' ' + searched + ' ' +
                 document.getElementById('shown').textContent);
      // What the page still does when the next key is due keeps that key
      // waiting, and counts in its time.
      due = performance.now() + pause;
      await wait(pause);
    }
    due = performance.now() + settle;
    await wait(settle);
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

// A keystroke: from when it was due to its answer drawn, the page's own
// work on it, and how many movies it left shown.
struct Key {
  double ms, searchedMs;
  int shown;
};

// Each keystroke, in the order typed; none when the browser failed.
std::vector<Key> TypedOn(const Screen& screen, const Pace& pace, const std::string& page,
                         bool searching) {
  DevToolsPage browser(screen.width, screen.height, screen.mobile);
  if (!browser.ok() || !browser.Open(page) || !browser.Throttle(SlowedBy)) {
    std::cerr << "cassadex_page_bench: " << browser.problem() << "\n";
    return {};
  }
  std::string list = "[";
  for (const char* t : Typed) list += (list.size() > 1 ? "," : "") + JsonString(t);
  std::istringstream said(browser.Evaluate(
      Typing + ("(" + list + "], " + std::to_string(pace.pauseMs) + ", " +
                std::to_string(SettleMs) + ", " + (searching ? "true" : "false") + ")")));
  std::vector<Key> keys;
  for (Key k; said >> k.ms >> k.searchedMs >> k.shown;) keys.push_back(k);
  if (keys.empty()) std::cerr << "cassadex_page_bench: " << browser.problem() << "\n";
  return keys;
}

void SortByTime(std::vector<Key>& keys) {
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.ms < b.ms; });
}
// The key that a share of the sorted keys are faster than.
const Key& At(const std::vector<Key>& keys, double share) {
  return keys[static_cast<std::size_t>(share * static_cast<double>(keys.size() - 1))];
}

TableRow Row(const std::string& what, double ms, int shown) {
  return {what + " (" + std::to_string(shown) + " shown)", Ms(ms), "< 50 ms", Holds(ms < TargetMs)};
}

}  // namespace

int main(int argc, char** argv) {
  std::string addRows;
  for (int k = 1; k < argc; ++k)
    if (const std::string_view a = argv[k]; a.starts_with("--add-rows=")) addRows = a.substr(11);

  const ProgramState s = MadeUpCatalogue(MaxMovies);
  const TempFolder folder(TempFolder::Place::Stay);
  folder.Write("catalogue.html", CataloguePage(s, {}, "2026-01-01"));
  const std::string page = (folder.path() / "catalogue.html").string();
  std::vector<TableRow> rows;
  for (const Screen& screen : Screens)
    for (const Pace& pace : Paces) {
      std::vector<Key> keys = TypedOn(screen, pace, page, true);
      if (keys.empty()) return 1;
      const std::string what =
          "Page search, " + std::string(screen.name) + ", " + pace.name + ", CPU / 4, ";
      rows.push_back(Row(what + "the first letter", keys.front().ms, keys.front().shown));
      const std::string of = "a key of " + std::to_string(keys.size()) + " ";
      const Key slowestSearch =
          *std::max_element(keys.begin(), keys.end(),
                            [](const Key& a, const Key& b) { return a.searchedMs < b.searchedMs; });
      SortByTime(keys);
      for (const auto& [name, share] :
           {std::pair{"median", 0.5}, {"9 in 10", 0.9}, {"slowest", 1.0}}) {
        const Key& key = At(keys, share);
        rows.push_back(Row(what + of + name, key.ms, key.shown));
      }
      rows.push_back(
          Row(what + "its script, slowest", slowestSearch.searchedMs, slowestSearch.shown));
      if (!pace.alsoStopped) continue;
      std::vector<Key> stopped = TypedOn(screen, pace, page, false);
      if (stopped.empty()) return 1;
      SortByTime(stopped);
      for (const auto& [name, share] : {std::pair{"median", 0.5}, {"slowest", 1.0}})
        rows.push_back(
            {what + "the search stopped, " + of + name, Ms(At(stopped, share).ms), "", ""});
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
