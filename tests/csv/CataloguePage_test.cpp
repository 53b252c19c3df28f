// The catalogue page as text: the policy names exactly its own style and
// script, no byte of the catalogue becomes markup, and a full catalogue
// stays small.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "catalogue/CatalogueFolder.h"
#include "csv/PageElements.h"
#include "csv/page/CataloguePage.h"
#include "csv/page/Sha256.h"

namespace {

TEST(Sha256, KnownDigests) {
  // The empty message consists of padding alone.
  EXPECT_EQ(Sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  EXPECT_EQ(Sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  // Two blocks, the padding in the second.
  EXPECT_EQ(Sha256Base64("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
  // A million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own after
  // the last full one.
  EXPECT_EQ(Sha256Base64(std::string(1000000, 'a')),
            "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA=");
}

// GoogleTest builds a new fixture for each test, so every test starts from a newly allocated
// catalogue and sets its own count and movies.
class Page : public ::testing::Test {
 protected:
  Page() { AllocateCatalogue(s); }
  Catalogue s;
};

// Gives the text after the first "from" up to the next "to", byte for byte, and an empty string
// when "from" is absent. When "to" is absent, the count stays huge and substr cuts it at the end,
// so the rest of the text comes back.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t a = text.find(from);
  if (a == std::string::npos) return {};
  const std::size_t b = text.find(to, a + from.size());
  return text.substr(a + from.size(), b - a - from.size());
}

TEST_F(Page, ThePolicyAllowsItsOwnStyleAndScriptAndNothingElse) {
  s.MovieCount = 1;
  // Slots count from 1, so the first movie is Movies[1].
  s.Movies[1].Name.assign("Alien");
  const std::string page = CataloguePage(s, {}, "2026-01-01");
  const std::string style = Between(page, "<style>", "</style>");
  const std::string script = Between(page, "<script>", "</script>");
  ASSERT_FALSE(style.empty());
  ASSERT_FALSE(script.empty());
  // A browser hashes the exact bytes between the tags, so the digests are taken over untrimmed
  // text. One blank more or less there would change the digest and block the style or script.
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'sha256-" +
                      Sha256Base64(style) + "'; script-src 'sha256-" + Sha256Base64(script) +
                      "'; base-uri 'none'; form-action 'none'\">"),
            std::string::npos);
  // The style and script texts go first, because code in them such as " onclick=" would match the
  // searches below without being an attribute.
  const std::string markup = WithoutElements(WithoutElements(page, "style"), "script");
  EXPECT_EQ(markup.find(" style="), std::string::npos) << "a style attribute the policy forbids";
  EXPECT_FALSE(std::regex_search(markup, std::regex(" on[a-z]+="))) << "an event handler attribute";
  // One style, one script: any other would be refused.
  EXPECT_EQ(page.find("<style", page.find("<style>") + 1), std::string::npos);
  // The search starts one character past the first tag and leaves out the closing bracket, so a
  // second tag with attributes is found too.
  EXPECT_EQ(page.find("<script", page.find("<script>") + 1), std::string::npos);
}

// Every byte value in every field, in movies that fill each field: what is
// left of a row without its own tags holds no markup at all.
TEST_F(Page, NoByteOfTheCatalogueBecomesMarkup) {
  s.MovieCount = 12;
  FillWithEveryByte(s, s.MovieCount);
  const std::string page = CataloguePage(s, {}, "2026-01-01");
  const std::string rows = Between(page, "<tbody>\n", "</tbody>");
  // Only the row's own tags in their exact form are removed: <td data-n="117"> goes, while a td
  // with another attribute stays and its brackets fail the next check.
  const std::string bare = std::regex_replace(
      rows, std::regex("</?tr>|<td( data-n=\"[0-9]+\")?( data-k=\"[0-9a-f]+\")?>|</td>|\n"), "");
  EXPECT_EQ(bare.find_first_of("<>\"'"), std::string::npos);
  // Each ampersand left must begin one of the five escapes, so a bare one from a movie's text
  // fails.
  for (std::size_t at = bare.find('&'); at != std::string::npos; at = bare.find('&', at + 1)) {
    const std::string_view rest = std::string_view{bare}.substr(at);
    EXPECT_TRUE(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
                rest.starts_with("&quot;") || rest.starts_with("&apos;"))
        << rest.substr(0, 8);
  }
  // These sections hold many kinds of tags, so whatever has the shape of a tag is removed and no
  // single bracket may remain.
  for (const char* outside : {"id=\"shelf\">", "id=\"charts\">"}) {
    const std::string section = Between(page, outside, "</section>");
    EXPECT_EQ(std::regex_replace(section, std::regex("<[^>]*>"), "").find_first_of("<>"),
              std::string::npos);
  }
}

// Sixty tapes: the chart keeps the forty fullest, in label order, and says so.
TEST_F(Page, AChartStaysSmall) {
  s.MovieCount = 60;
  // Slot n sits alone on tape n and runs n minutes, so the totals are 1 to 60 and the forty
  // largest are tapes 21 to 60.
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    s.Movies[slot].Name.assign("M" + std::to_string(slot));
    s.Movies[slot].Tape.assign(std::to_string(slot));
    s.Movies[slot].RunTime.assign(std::to_string(slot));
  }
  const std::string page = CataloguePage(s, {}, "2026-01-01");
  const std::string chart = Between(page, "<figure id=\"per-tape\">", "</figure>");
  EXPECT_NE(chart.find("<figcaption>Minutes per tape, the 40 largest of 60</figcaption>"),
            std::string::npos);
  const std::regex bar("<rect class=\"bar\"");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(chart.begin(), chart.end(), bar), std::sregex_iterator()),
      40);
  // Tape 20 is the fullest one left out, the nearest case to the cut.
  EXPECT_EQ(chart.find("<title>20: 20</title>"), std::string::npos);
  // Sorting by minutes, largest first, would put 60 ahead of 21. If 21 were missing, find would
  // give npos, and the comparison would fail as well.
  EXPECT_LT(chart.find("<title>21: 21</title>"), chart.find("<title>60: 60</title>"));
}

TEST_F(Page, AFullCatalogueOfPlainMoviesIsUnderAMegabyte) {
  s.MovieCount = MaxMovies;
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    MovieRec& m = s.Movies[slot];
    m.Name.assign("The Movie Number " + std::to_string(slot) + " of the Collection");
    m.Type.assign("Drama");
    // Integer division puts four movies on a tape: slots 4 to 7 share tape 1, while tape 0 gets
    // only slots 1 to 3.
    m.Tape.assign(std::to_string(slot / 4));
    m.Comment.assign("a fine copy");
    m.Star1.assign("Humphrey Bogart");
    m.Star2.assign("Ingrid Bergman");
    m.Star3.assign("Claude Rains");
    m.Rating.assign("PG");
    m.RunTime.assign("1h 42m");
  }
  EXPECT_LT(CataloguePage(s, {}, "2026-01-01").size(), 1000000U);
}

}  // namespace
