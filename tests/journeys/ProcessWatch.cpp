/*
 * Takes two readings of a process's processor time from /proc, one second apart, and turns the
 * difference into a test result.
 */
#include "journeys/ProcessWatch.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace {

// User and system time so far, in clock ticks; -1 once it has ended.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may itself hold spaces or ')', so the fields are counted from
  // the last one.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Eleven reads skip fields 3 to 13; the next two are user and system time.
  for (int n = 3; n < 14; ++n) fields >> field;  // state .. cmajflt
  long user = 0, system = 0;
  fields >> user >> system;
  return fields ? user + system : -1;
}

}  // namespace

::testing::AssertionResult Idles(pid_t pid) {
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long after = CpuTicks(pid);
  if (before < 0 || after < 0) return ::testing::AssertionFailure() << "the process has ended";
  // At 100 ticks a second the limit is 10: 10 passes, 11 fails.
  const long limit = sysconf(_SC_CLK_TCK) / 10;
  if (after - before > limit)
    return ::testing::AssertionFailure()
           << "the process used " << after - before << " clock ticks in one second";
  return ::testing::AssertionSuccess();
}
