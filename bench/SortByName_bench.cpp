// The name sort on a full catalogue, beside the plain exchange sort on the
// same data, for three kinds of catalogue.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "catalogue/SortByName.h"
#include "common/MadeUpCatalogue.h"
#include "support/ExchangeSort.h"

namespace {

// Takes the movies out of the catalogue, so that the exchange sort fits the function pointer that
// Sort expects.
void ReferenceSort(Catalogue& s, std::int16_t n) { ExchangeSort(s.Movies, n); }

enum class Layout { Reversed, Random, TenNewAtTheEnd };

// The made-up movies are the same on every call, so both sorts get identical data for a layout.
ProgramState LaidOut(Layout layout) {
  ProgramState s = MadeUpCatalogue();
  // Movies are numbered from slot 1; slot 0 stays out of the sort.
  const auto first = s.Movies.begin() + 1, end = s.Movies.end();
  // The arguments are swapped, which turns the ascending order into a descending one.
  const auto after = [](const MovieRec& a, const MovieRec& b) { return ExchangeBefore(b, a); };
  switch (layout) {
    case Layout::Reversed: std::stable_sort(first, end, after); break;
    case Layout::Random: break;
    // The last ten keep their made-up order behind a sorted run, like movies just added to a
    // sorted catalogue.
    case Layout::TenNewAtTheEnd: std::stable_sort(first, end - 10, ExchangeBefore); break;
  }
  return s;
}

// Each iteration sorts a fresh copy; only the sort is timed.
void Sort(benchmark::State& state, Layout layout, void (*sort)(Catalogue&, std::int16_t)) {
  const ProgramState unsorted = LaidOut(layout);
  ProgramState s = unsorted;
  for (auto _ : state) {
    // Without this copy, every iteration after the first would sort data already in order. It
    // comes before the clock starts, so it is not counted.
    s.Movies = unsorted.Movies;
    const auto start = std::chrono::steady_clock::now();
    sort(s, MaxMovies);
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.Movies.data());
    // Counts only because the benchmarks are registered with UseManualTime.
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// The initializer runs before main, so the cases are registered by the time the library is asked
// to run them.
[[maybe_unused]] const bool Registered = [] {
  const std::pair<const char*, Layout> layouts[] = {{"reversed", Layout::Reversed},
                                                    {"random", Layout::Random},
                                                    {"ten-new-at-the-end", Layout::TenNewAtTheEnd}};
  const std::pair<const char*, void (*)(Catalogue&, std::int16_t)> sorts[] = {
      {"SortByName", SortByName}, {"ExchangeSort", ReferenceSort}};
  // Both sorts get the same text after the slash; the reporter pairs them by it.
  for (const auto& [dataName, layout] : layouts)
    for (const auto& [sortName, sort] : sorts)
      benchmark::RegisterBenchmark((std::string(sortName) + "/2500-movies-" + dataName).c_str(),
                                   Sort, layout, sort)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
