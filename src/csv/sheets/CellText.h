#pragma once
// The text a spreadsheet cell that holds no text stands for: a number as
// a sheet shows it in the General format, a date or a time in ISO form.

#include <string>
#include <string_view>

// 7, 0.5, 1000, 1E+20: at most 15 significant digits, as sheets keep them.
std::string GeneralNumber(double value);

// What of a date and a time a number format shows.
struct DateParts {
  bool date = false, time = false;
};

// An XLSX format by its number: the built-in date and time ones.
DateParts BuiltInFormatParts(int id);
// An XLSX format by its code, as "yyyy-mm-dd" or "[h]:mm".
DateParts FormatCodeParts(std::string_view code);

// A day number with its fraction, counted from 1899-12-30 (or 1904-01-01),
// as 2026-12-24, 01:30:00 or 2026-12-24T01:30:00.
std::string SerialDateTime(double serial, bool from1904, DateParts parts);

// An OpenDocument time value, as PT01H30M00S, as 01:30:00; the text itself
// when it is no such value.
std::string DurationTime(std::string_view value);
