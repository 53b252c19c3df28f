/*
 * Turns the values a spreadsheet stores for numbers, dates and times into text. BuiltInFormatParts
 * and FormatCodeParts find out whether a number format shows a date, a time or both, and
 * SerialDateTime writes a day number by that answer. SerialDateTime and DurationTime share Clock
 * for the time of day.
 */
#include "csv/sheets/CellText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Hours are not wrapped at 24: 90000 seconds give 25:00:00.
std::string Clock(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace

std::string GeneralNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15G", value);
  std::string shown = text;
  // A negative zero prints as "-0".
  return shown == "-0" ? "0" : shown;
}

DateParts BuiltInFormatParts(int id) {
  if (id >= 14 && id <= 17) return {true, false};
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return {false, true};
  if (id == 22) return {true, true};
  return {};
}

DateParts FormatCodeParts(std::string_view code) {
  // The first section, for positive numbers, without its quoted texts,
  // escaped characters and bracketed colours and locales; [h] and the
  // like count as a time.
  std::string letters;
  for (std::size_t at = 0; at < code.size() && code[at] != ';'; ++at) {
    const char c = code[at];
    if (c == '"') {
      // The loop's own step then passes the closing quote. A quote never closed ends the scan with
      // the letters found so far.
      at = code.find('"', at + 1);
      if (at == std::string_view::npos) break;
    } else if (c == '\\' || c == '_' || c == '*') {
      // These three take the next character with them, so that an escaped d is not taken for a
      // day.
      ++at;
    } else if (c == '[') {
      const std::size_t close = code.find(']', at);
      if (close == std::string_view::npos) break;
      const std::string_view inside = code.substr(at + 1, close - at - 1);
      // [h] and [mm] hold time letters alone and count; [Red] does not, and its d must not pass
      // for a day.
      if (inside.find_first_not_of("hHmMsS") == std::string_view::npos) letters += 'h';
      at = close;
    } else {
      letters += static_cast<char>(c | 0x20);
    }
  }
  if (letters.find("general") != std::string::npos) return {};
  DateParts parts;
  parts.time = letters.find_first_of("hs") != std::string::npos;
  // An m is a month or a minute. In "mm:ss" the s makes it minutes, so no date; "mmm" alone has no
  // h or s and is a month.
  parts.date = letters.find_first_of("yd") != std::string::npos ||
               (!parts.time && letters.find('m') != std::string::npos);
  return parts;
}

std::string SerialDateTime(double serial, bool from1904, DateParts parts) {
  using namespace std::chrono;
  // Past what a calendar of sheets reaches, the number itself.
  if (!(serial > -1e6 && serial < 3e6)) return GeneralNumber(serial);
  // NaN fails the range check above, so the cast is defined here. Rounding down keeps the fraction
  // positive before day 0: -0.25 is day -1 and 64800 seconds.
  long long days = static_cast<long long>(std::floor(serial));
  long long seconds = std::llround((serial - static_cast<double>(days)) * 86400);
  // Rounding can reach a full day: 0.999999 is 86399.9 seconds, which becomes 00:00:00 of the next
  // day.
  if (seconds == 86400) ++days, seconds = 0;
  const sys_days start = from1904 ? sys_days{1904y / 1 / 1} : sys_days{1899y / 12 / 30};
  // In the 1899 count, 46380.0625 is 2026-12-24 and 5400 seconds, or 01:30:00.
  const year_month_day day(start + std::chrono::days(days));
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  // Parts with neither flag set end here too and give the date.
  if (!parts.time) return date;
  if (!parts.date) return Clock(seconds);
  return std::string(date) + "T" + Clock(seconds);
}

std::string DurationTime(std::string_view value) {
  std::string text(value);
  unsigned hours = 0, minutes = 0;
  double seconds = 0;
  // Stays 0 when the closing S is missing, although all three numbers were read.
  int used = 0;
  // %n and the count tell a text read whole from one that is not.
  if (std::sscanf(  // NOLINT(cert-err34-c)
          text.c_str(), "PT%uH%uM%lfS%n", &hours, &minutes, &seconds, &used) != 3 ||
      used != static_cast<int>(text.size()))
    return text;
  // The seconds are rounded before they are added, so PT01H30M59.6S carries over to 01:31:00.
  return Clock(static_cast<long long>(hours) * 3600 + minutes * 60 + std::llround(seconds));
}
