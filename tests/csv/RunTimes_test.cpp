// The run-time reader: each form people write a run time in, and the texts
// that read as no minutes.

#include <gtest/gtest.h>

#include <optional>

#include "csv/RunTimes.h"

namespace {

// An empty result and zero are different answers: "0" reads as 0, a blank text as nothing. Behind
// hours the minutes take two digits below 60, so "2h05mins" is 2 * 60 + 5 = 125, while "1:5",
// "1:60" and a bare "2h" read as nothing.
TEST(RunTimes, ReadAsMinutes) {
  const struct {
    const char* text;
    std::optional<int> minutes;
  } cases[] = {
      {"90", 90},
      {"90 min", 90},
      {"90m", 90},
      {"90 mins", 90},
      {"90MIN", 90},
      {"  90  ", 90},
      {"1:30", 90},
      {"1h30", 90},
      {"1h 30m", 90},
      {"1 h 30 min", 90},
      {"1H30M", 90},
      {"2h05mins", 125},
      {"0", 0},
      {"12:00", 720},
      {"1:59", 119},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"about 2h", std::nullopt},
      {"2h", std::nullopt},
      {"1:5", std::nullopt},
      {"1:60", std::nullopt},
      {"1h60", std::nullopt},
      {"90 minutes", std::nullopt},
      {"1.5h", std::nullopt},
      {"-90", std::nullopt},
      {"90 min x", std::nullopt},
      {"1:30:00", std::nullopt},
      {"9999999", std::nullopt},
      {"h30", std::nullopt},
      {"1 hr 30", std::nullopt},
  };
  // The quotes around the text keep blanks visible when a case fails.
  for (const auto& c : cases) EXPECT_EQ(ReadMinutes(c.text), c.minutes) << '"' << c.text << '"';
}

TEST(RunTimes, HoursAndMinutes) {
  EXPECT_EQ(HoursAndMinutes(0), "0:00");
  // 254 is 4 * 60 + 14. Hours don't wrap at a day, so 6000 gives 100:00.
  EXPECT_EQ(HoursAndMinutes(254), "4:14");
  EXPECT_EQ(HoursAndMinutes(6000), "100:00");
}

}  // namespace
