/*
 * Gathers the benchmark runs as the library reports them and turns them into table rows.
 * ReportRuns stores one time for each name, in seconds, along with the order in which the names
 * first came up. Rows then walks that order, splits each name at its slash and looks for the
 * reference's time under the same case, so it has to be called after the runs are over.
 */
#include "BenchReporter.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// What each subject is measured against, where there is a yardstick.
struct Reference {
  std::string_view subject, reference, label;
};
constexpr Reference References[] = {
    {"SortByName", "ExchangeSort", "the exchange sort"},
    {"LoadCatalogue", "PlainRead", "reading both files plainly"},
    {"WriteCatalogue", "PlainRewrite", "overwriting both files in place, one flush each"},
};

// Searches the table from either side: "PlainRead" is found with asReference set and gives null
// without it.
const Reference* ReferenceAs(std::string_view subject, bool asReference) {
  for (const Reference& r : References)
    if ((asReference ? r.reference : r.subject) == subject) return &r;
  return nullptr;
}

struct Name {
  std::string subject, what;  // the case, its hyphens as blanks
};

// "SortByName/2500-movies-random" gives "SortByName" and "2500 movies random"; a name without a
// slash is all subject.
Name Split(const std::string& name) {
  const auto slash = name.find('/');
  Name n{name.substr(0, slash), slash == std::string::npos ? "" : name.substr(slash + 1)};
  for (char& c : n.what)
    if (c == '-') c = ' ';
  return n;
}

// The longer time is divided by the shorter, so the ratio is never below 1: 2 ms against 30 ms
// gives "15 × faster", and equal times count as faster.
std::string Ratio(double seconds, double referenceSeconds) {
  const bool faster = seconds <= referenceSeconds;
  const double ratio = faster ? referenceSeconds / seconds : seconds / referenceSeconds;
  char text[48];
  std::snprintf(text, sizeof text, ratio >= 10 ? "%.0f × %s" : "%.1f × %s", ratio,
                faster ? "faster" : "slower");
  return text;
}

}  // namespace

void BenchReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Aggregates such as a mean carry the same function name and would overwrite the measured
    // time. Of several repetitions, the last one stays.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    const std::string name = run.run_name.function_name;  // without "/manual_time"
    if (!seconds_.contains(name)) order_.push_back(name);
    // The adjusted time is in the run's own unit and the multiplier is that unit's count in a
    // second: 250 µs / 1e6 = 0.00025 s.
    seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (const auto bytes = run.counters.find("bytes"); bytes != run.counters.end())
      bytes_[name] = bytes->second.value;
  }
}

std::vector<TableRow> BenchReporter::Rows() const {
  std::vector<TableRow> rows;
  for (const std::string& name : order_) {
    const Name n = Split(name);
    if (ReferenceAs(n.subject, true)) continue;  // shown beside its subject
    TableRow row{n.subject + ", " + n.what, Duration(seconds_.at(name)), "", ""};
    if (const auto bytes = bytes_.find(name); bytes != bytes_.end())
      row.measured += ", " + std::to_string(std::lround(bytes->second)) + " B";
    if (const Reference* r = ReferenceAs(n.subject, false)) {
      // The case is cut from the raw name, slash and hyphens included, because that is how the
      // map's keys are spelled.
      const auto found = seconds_.find(std::string(r->reference) + name.substr(n.subject.size()));
      if (found != seconds_.end()) {
        row.against = std::string(r->label) + ": " + Duration(found->second);
        row.result = Ratio(seconds_.at(name), found->second);
      }
    }
    rows.push_back(row);
  }
  return rows;
}
