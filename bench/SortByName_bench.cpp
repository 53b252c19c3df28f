// The name sort on a full catalogue, beside the plain exchange sort on the
// same data, with the ratio of the two for each kind of catalogue.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/SortByName.h"
#include "support/ExchangeSort.h"

namespace {

void ReferenceSort(ProgramState& s, std::int16_t n) { ExchangeSort(s.Movies, n); }

std::string RandomName(std::mt19937& random) {
  static const char* const words[] = {"The", "Last", "Night", "of", "Return", "Star", "City",
                                      "Blue", "Dark", "Love", "War", "King", "Lost", "Red",
                                      "Man", "Time", "Sea", "Ghost", "Big", "Little"};
  std::string name;
  const int count = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < count; ++i) {
    if (!name.empty()) name += ' ';
    name += words[random() % std::size(words)];
  }
  return name + " " + std::to_string(random() % 100);
}

enum class Layout { Reversed, Random, TenNewAtTheEnd };

ProgramState Catalogue(Layout layout) {
  std::mt19937 random(7);
  std::vector<std::string> names(MaxMovies);
  for (std::string& name : names) name = RandomName(random);
  switch (layout) {
    case Layout::Reversed: std::sort(names.rbegin(), names.rend()); break;
    case Layout::Random: break;
    case Layout::TenNewAtTheEnd: std::sort(names.begin(), names.end() - 10); break;
  }
  ProgramState s;
  AllocateCatalogue(s);
  for (int slot = 1; slot <= MaxMovies; ++slot) s.Movies[slot].Name.assign(names[slot - 1]);
  s.MovieCount = MaxMovies;
  return s;
}

// Each iteration sorts a fresh copy; only the sort is timed.
void Sort(benchmark::State& state, Layout layout, void (*sort)(ProgramState&, std::int16_t)) {
  const ProgramState unsorted = Catalogue(layout);
  ProgramState s = unsorted;
  for (auto _ : state) {
    s.Movies = unsorted.Movies;
    const auto start = std::chrono::steady_clock::now();
    sort(s, MaxMovies);
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.Movies.data());
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// Shows the usual table, then how many times faster SortByName is.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      const std::string algorithm = name.substr(0, slash);
      const std::string data = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      if (!times_.count(data)) order_.push_back(data);
      times_[data][algorithm] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nSortByName against the exchange sort, " << MaxMovies << " movies:\n";
    for (const std::string& data : order_) {
      const auto& time = times_.at(data);
      if (!time.count("SortByName") || !time.count("ExchangeSort")) continue;
      char line[80];
      std::snprintf(line, sizeof line, "  %-16s %8.1f times faster\n", data.c_str(),
                    time.at("ExchangeSort") / time.at("SortByName"));
      out << line;
    }
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, Layout> layouts[] = {{"reversed", Layout::Reversed},
                                                    {"random", Layout::Random},
                                                    {"ten-new-at-end", Layout::TenNewAtTheEnd}};
  const std::pair<const char*, void (*)(ProgramState&, std::int16_t)> sorts[] = {
      {"SortByName", SortByName}, {"ExchangeSort", ReferenceSort}};
  for (const auto& [dataName, layout] : layouts)
    for (const auto& [sortName, sort] : sorts)
      benchmark::RegisterBenchmark((std::string(sortName) + "/" + dataName).c_str(), Sort, layout,
                                   sort)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
