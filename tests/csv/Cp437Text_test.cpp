// Catalogue texts to UTF-8 and back: every byte its own character, and
// everything else refused with a reason.

#include <gtest/gtest.h>

#include <string>

#include "csv/Cp437Text.h"

namespace {

TEST(Cp437Text, EveryByteComesBackAsItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp437ToUtf8(all);
  const Cp437Conversion back = Utf8ToCp437(utf8);
  EXPECT_EQ(back.problem, "");
  EXPECT_TRUE(back.bytes == all);
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), "\u2400");
  EXPECT_EQ(Cp437ToUtf8(" A\x01\xB0\xFF"), " A\u263A\u2591\u00A0");
}

TEST(Cp437Text, RefusesWhatHasNoByte) {
  const struct {
    std::string utf8;
    const char* problem;
  } cases[] = {
      {"5 \xE2\x82\xAC", "U+20AC \"\xE2\x82\xAC\" is not a character of code page 437"},
      {"a\nb", "U+000A (a line end) is not a character of code page 437"},
      {"a\tb", "U+0009 (a tab) is not a character of code page 437"},
      {std::string("a\0b", 3), "U+0000 (a control character) is not a character of code page 437"},
      {"\x1B[2J", "U+001B (a control character) is not a character of code page 437"},
      {"\xF0\x9F\x98\x80", "U+1F600 \"\xF0\x9F\x98\x80\" is not a character of code page 437"},
      {"caf\xE9", "not UTF-8 text"},           // Latin-1, not UTF-8
      {"\xC3", "not UTF-8 text"},              // cut short
      {"\x80", "not UTF-8 text"},              // a lone continuation byte
      {"\xC0\xA0", "not UTF-8 text"},          // an overlong blank
      {"\xED\xA0\x80", "not UTF-8 text"},      // a surrogate
      {"\xF4\x90\x80\x80", "not UTF-8 text"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    const Cp437Conversion r = Utf8ToCp437(c.utf8);
    EXPECT_EQ(r.problem, c.problem) << c.utf8;
    EXPECT_EQ(r.bytes, "") << c.utf8;
  }
}

}  // namespace
