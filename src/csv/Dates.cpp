/*
 * Checks that a text is a real calendar day in fixed-width form, and writes the current local day
 * in that same form, so that the two can be compared as text.
 */
#include "csv/Dates.h"

#include <chrono>
#include <ctime>

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // number() does no checks of its own and relies on these places holding digits.
  for (const std::size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[k] < '0' || text[k] > '9') return false;
  auto number = [&](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t k = at; k < at + n; ++k) v = v * 10 + (text[k] - '0');
    return v;
  };
  const std::chrono::year_month_day day{std::chrono::year{number(0, 4)},
                                        std::chrono::month{static_cast<unsigned>(number(5, 2))},
                                        std::chrono::day{static_cast<unsigned>(number(8, 2))}};
  // ok() refuses days such as 2023-02-29 but accepts year 0, hence the extra test.
  return number(0, 4) > 0 && day.ok();
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}
