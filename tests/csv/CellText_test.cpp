// The text of a cell that holds a number, a date or a time, as a sheet
// shows it.

#include <gtest/gtest.h>

#include <string>

#include "csv/SpreadsheetQuote.h"
#include "csv/sheets/CellText.h"

namespace {

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads 0.3. Minus zero loses its
// sign, and an exponent has at least two digits, as in 1.5E-07.
TEST(CellText, NumbersAsTheGeneralFormatShowsThem) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {{7, "7"},    {0.5, "0.5"},    {1000, "1000"},      {0.1 + 0.2, "0.3"},
               {-0.0, "0"}, {1e20, "1E+20"}, {1.5e-7, "1.5E-07"}, {1.0 / 3, "0.333333333333333"}};
  for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.value), c.shown) << c.value;
}

// Letters count only where they act as codes: those in quotes, in a colour or in a locale tag do
// not, but the bracketed [h] does. "mm" beside seconds means minutes, while "mmm" alone is a
// month. Only the first section decides, so the dd after the semicolon in "[Red]0;[Blue]dd" makes
// no date.
TEST(CellText, DateAndTimeFormatsByCodeAndNumber) {
  const struct {
    const char* code;
    bool date, time;
  } codes[] = {
      {"General", false, false},     {"0.00", false, false},
      {"0.00E+00", false, false},    {"yyyy-mm-dd", true, false},
      {"d\\.m\\.yyyy", true, false}, {"mmm", true, false},
      {"h:mm", false, true},         {"[h]:mm:ss", false, true},
      {"mm:ss", false, true},        {"yyyy-mm-dd hh:mm", true, true},
      {"\"day\" 0", false, false},   {"[Red]0;[Blue]dd", false, false},
      {"[$-409]0", false, false},
  };
  for (const auto& c : codes) {
    const DateParts parts = FormatCodeParts(c.code);
    EXPECT_EQ(parts.date, c.date) << c.code;
    EXPECT_EQ(parts.time, c.time) << c.code;
  }
  EXPECT_TRUE(BuiltInFormatParts(14).date);
  EXPECT_TRUE(BuiltInFormatParts(20).time && !BuiltInFormatParts(20).date);
  EXPECT_TRUE(BuiltInFormatParts(22).date && BuiltInFormatParts(22).time);
  EXPECT_FALSE(BuiltInFormatParts(0).date || BuiltInFormatParts(0).time);
}

TEST(CellText, DayNumbersAndDurationsInIsoForm) {
  EXPECT_EQ(SerialDateTime(46380, false, {true, false}), "2026-12-24");
  // The fraction is the part of a day: 0.0625 * 24 is 1.5 hours.
  EXPECT_EQ(SerialDateTime(0.0625, false, {false, true}), "01:30:00");
  EXPECT_EQ(SerialDateTime(46380.5, false, {true, true}), "2026-12-24T12:00:00");
  // This is under a millisecond short of midnight, so rounding to seconds must carry into the next
  // day instead of showing 24:00:00.
  EXPECT_EQ(SerialDateTime(0.99999999, false, {true, true}), "1899-12-31T00:00:00");
  // The flag selects the count whose day 0 is 1904-01-01.
  EXPECT_EQ(SerialDateTime(1, true, {true, false}), "1904-01-02");
  // A number beyond any calendar day falls back to its General form.
  EXPECT_EQ(SerialDateTime(1e300, false, {true, false}), "1E+300");
  EXPECT_EQ(DurationTime("PT01H30M00S"), "01:30:00");
  // Hours may pass 24, and 9.6 seconds round to 10.
  EXPECT_EQ(DurationTime("PT36H05M09.6S"), "36:05:10");
  EXPECT_EQ(DurationTime("P1D"), "P1D");
}

TEST(SpreadsheetQuote, QuotesWhatWouldBeAFormulaAndTakesItOffAgain) {
  const struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},
      {"-Ann", "'-Ann"},
      {"@x", "'@x"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"'=x", "''=x"},
      {"'Tis", "'Tis"},
      {"'", "'"},
      {"", ""},
      {"a=b", "a=b"},
      {" =x", " =x"},
  };
  // Both directions are checked, which is why "'=x" needs a second apostrophe: without it, taking
  // one off would turn the text into "=x". "'Tis" needs none, as no formula sign follows its
  // apostrophe.
  for (const auto& c : cases) {
    EXPECT_EQ(QuotedForSpreadsheet(c.text), c.quoted) << c.text;
    EXPECT_EQ(UnquotedFromSpreadsheet(c.quoted), c.text) << c.text;
  }
}

}  // namespace
