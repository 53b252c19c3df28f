/*
 * Starts the program anew for each run, times its first burst of output, walks it to its exit and
 * logs one summary line. The times gather in two vectors and become medians after the loop, while
 * the peak is carried along in the result. The number of runs must be at least 1, as the medians
 * and extremes need a value.
 */
#include "pty/StartUps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "pty/Script.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // Of 1, 2, 4, 9 the middle two give (2 + 4) / 2 = 3.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

StartUpFigures RunStartUps(const std::string& program, const std::string& folder, int runs,
                           std::ostream& log) {
  StartUpFigures f;
  std::vector<double> seconds, cpuMs;
  for (int run = 0; run < runs; ++run) {
    PtySession session(Measured(program, folder));
    const Burst title = session.Settle();
    if (title.bytes.find("Cassadex") == std::string::npos)
      throw std::runtime_error("no title at start-up");
    // Counted to title.last, so the quiet that Settle waits for is not in the figure.
    seconds.push_back(std::chrono::duration<double>(title.last - session.Started()).count());
    cpuMs.push_back(static_cast<double>(title.cpuNsAfterLast) / 1e6);
    session.Send(" ");
    session.Settle();
    session.Send("x");
    f.peakKiB = std::max(f.peakKiB, EndsWell(session, "start-up").usage.ru_maxrss);
  }
  f.runs = runs;
  f.medianSeconds = Median(seconds);
  f.medianCpuMs = Median(cpuMs);
  char line[160];
  std::snprintf(line, sizeof line,
                "  %d starts: to the title %.2f ms (median, lowest %.2f, highest %.2f), "
                "processor %.2f ms (median), peak memory %ld KiB\n",
                runs, f.medianSeconds * 1e3,
                *std::min_element(seconds.begin(), seconds.end()) * 1e3,
                *std::max_element(seconds.begin(), seconds.end()) * 1e3, f.medianCpuMs, f.peakKiB);
  log << line;
  return f;
}
