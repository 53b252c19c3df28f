// The code page 437 table: every byte a glyph of its own, none of them a
// control code, and one column wide, so that a cell is a terminal column.

#include "screen/Cp437.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <wchar.h>

namespace {

// Checks the two conversions, Cp437ToUnicode and UnicodeToCp437, against each other, against known
// glyphs and against the C library's column widths. Byte 0 stays out of the round trip because it
// shares the space glyph, which converts back to 32.
TEST(Cp437, EveryByteComesBackFromItsGlyph) {
  for (int b = 1; b < 256; ++b) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
}

TEST(Cp437, KnownGlyphs) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {{1, U'☺'},   {7, U'•'},   {13, U'♪'},  {31, U'▼'},  {'A', U'A'},
               {'~', U'~'}, {127, U'⌂'}, {128, U'Ç'}, {176, U'░'}, {179, U'│'},
               {201, U'╔'}, {219, U'█'}, {224, U'α'}, {250, U'·'}, {255, U'\u00A0'}};
  for (const auto& c : cases)
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << static_cast<int>(c.byte);
}

TEST(Cp437, NoGlyphIsAControlCode) {
  for (int b = 0; b < 256; ++b) {
    // The excluded ranges are 00 to 1F and 7F to 9F; A0, the glyph of byte 255, is just outside
    // them.
    const char32_t g = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_FALSE(g < 0x20 || (g >= 0x7F && g < 0xA0)) << b;
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  for (const char32_t ch : {U'\0', U'\a', U'\x1b', U'\x7f', U'\x85', U'€', U'ő', U'😀'})
    EXPECT_FALSE(UnicodeToCp437(ch).has_value()) << static_cast<unsigned>(ch);
}

TEST(Cp437, EveryGlyphIsOneColumnWide) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const locale_t previous = uselocale(utf8);
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(b)))), 1) << b;
  // The thread's earlier locale must be back in place before utf8 is freed, since a locale still
  // in use must not be freed.
  uselocale(previous);
  freelocale(utf8);
}

}  // namespace
