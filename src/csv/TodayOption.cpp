/*
 * Prefers --today to the clock, but takes it only once IsDate accepts it.
 */
#include "csv/TodayOption.h"

#include "csv/Dates.h"
#include "csv/ToolStatus.h"

std::string TodayOf(const Invocation& in) {
  if (!in.Has("--today")) return Today();
  std::string today = in.Value("--today");
  if (IsDate(today)) return today;
  WrongUsage(in, "--today \"" + today + "\" is not a day written YYYY-MM-DD");
  return {};
}
