// The catalogue page in a real browser (headless Chromium): the rows and
// texts it shows, its script sorting and filtering from the URL's
// fragment, hostile names kept as text, a policy that refuses every
// request, a picture and a printout that repeats the header row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "csv/Browser.h"
#include "csv/Collection.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

class PageInBrowser : public Collection {
 protected:
  void SetUp() override {
    if (!HasProgram("chromium")) GTEST_SKIP() << MissingTool("chromium");
    Collection::SetUp();
  }

  // The page made of the folder's catalogue, in the folder.
  std::string MakePage() const {
    const ToolRun r = Tool({"html"});
    EXPECT_EQ(r.status, 0) << r.err;
    folder.Write("catalogue.html", r.out);
    return "catalogue.html";
  }

  BrowserRun Dom(const std::string& fragment = {}) const {
    const BrowserRun run = Chromium({"--dump-dom"}, MakePage(), fragment);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "") << "the page's console got messages";
    return run;
  }
};

// The rows of the movie table that are shown, each as its cells' texts.
Rows ShownRows(const std::string& dom) {
  const std::size_t from = dom.find("<table id=\"movies\">");
  const std::string table = dom.substr(from, dom.find("</table>", from) - from);
  Rows rows;
  const std::regex row("<tr( hidden=\"\")?>(.*?)</tr>"), cell("<td[^>]*>(.*?)</td>");
  for (std::sregex_iterator r(table.begin(), table.end(), row), end; r != end; ++r) {
    if ((*r)[1].matched) continue;
    const std::string cells = (*r)[2];
    std::vector<std::string> texts;
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c)
      texts.push_back((*c)[1]);
    if (!texts.empty()) rows.push_back(texts);
  }
  return rows;
}

std::vector<std::string> Names(const Rows& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.at(0));
  return names;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(PageInBrowser, EveryMovieARowWithItsTextsAndTheShelfListAndCharts) {
  ASSERT_EQ(Tool({"lend", "10", "Ann <Lee>", "--today", "2026-02-01"}).status, 0);
  const BrowserRun run = Dom();
  EXPECT_EQ(
      ShownRows(run.out),
      (Rows{{"Alien", "Horror", "1", "", "Sigourney Weaver", "Tom Skerritt", "", "R", "117"},
            {"Aliens", "horror", "1", "", "Sigourney Weaver", "Michael Biehn", "", "R", "2h17"},
            {"Brazil", "Comedy", "2", "", "Jonathan Pryce", "", "", "R", "about 2h"},
            {"Casablanca", "Drama", "10", "classic", "Humphrey Bogart", "Ingrid Bergman", "", "PG",
             "1:42"},
            {"Heat", "Crime", "a2", "", "Al Pacino", "Robert De Niro", "al pacino", "R", "170 min"},
            {"Metropolis", "Drama", "", "silent", "", "", "", "", ""}}));
  EXPECT_NE(run.out.find("<span id=\"shown\">6</span> of <span id=\"total\">6</span> movies shown"),
            std::string::npos);
  for (const char* total :
       {"<h3>1</h3><p class=\"total\">2 movies, 254 minutes (4:14)</p>",
        "<h3>10</h3><p class=\"total\">1 movie, 102 minutes (1:42)</p>"
        "<p class=\"loan\">lent to Ann &lt;Lee&gt; since 2026-02-01</p>",
        "<h3>(no tape)</h3><p class=\"total\">1 movie, no run time in minutes</p>"})
    EXPECT_NE(run.out.find(total), std::string::npos) << total;
  const std::string types = run.out.substr(run.out.find("<figure id=\"by-type\">"));
  EXPECT_EQ(Count(types.substr(0, types.find("</figure>")), "<rect class=\"bar\""), 4u)
      << "one bar a type";
  EXPECT_NE(types.find("<title>Drama: 2</title>"), std::string::npos);
  EXPECT_NE(run.out.find("<html lang=\"en\" class=\"js\">"), std::string::npos) << "the script ran";
  EXPECT_NE(
      run.out.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "),
      std::string::npos);
}

TEST_F(PageInBrowser, SortAndFilterFromTheFragment) {
  Put("Name,Tape,RunTime,Star1\n"
      "beta,2,,x\nAlpha,1,90,Ann Alpha\nA\xe2\x90\x80"
      "B,3,,\nA B,3,,\nGamma,1,90,\nalpha,2,90,\n");
  const struct {
    const char* fragment;
    std::vector<std::string> names;
  } cases[] = {
      {"",
       {"A\xe2\x90\x80"
        "B",
        "A B", "Alpha", "Gamma", "alpha", "beta"}},
      {"sort=name", {"A B", "A B", "Alpha", "Gamma", "alpha", "beta"}},
      {"sort=-name", {"beta", "alpha", "Gamma", "Alpha", "A B", "A B"}},
      // Equal keys keep the name order, whichever way round.
      {"sort=runtime", {"A B", "A B", "beta", "Alpha", "Gamma", "alpha"}},
      {"sort=-runtime", {"Alpha", "Gamma", "alpha", "A B", "A B", "beta"}},
      {"sort=tape", {"Alpha", "Gamma", "alpha", "beta", "A B", "A B"}},
      {"filter=ALPHA", {"Alpha", "alpha"}},
      {"filter=ann%20al", {"Alpha"}},
      {"filter=a%20b", {"A B"}},
      {"filter=%E2%82%AC", {}},
      {"sort=-name&filter=LP", {"alpha", "Alpha"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    const BrowserRun run = Dom(c.fragment);
    std::vector<std::string> names = Names(ShownRows(run.out));
    // Byte 0 shows as a blank, as on the screen.
    for (std::string& n : names) n = std::regex_replace(n, std::regex("^A B$"), "A B");
    std::vector<std::string> wanted = c.names;
    EXPECT_EQ(names.size(), wanted.size());
    EXPECT_NE(run.out.find("<span id=\"shown\">" + std::to_string(wanted.size()) + "</span>"),
              std::string::npos);
    if (std::string(c.fragment).empty() || std::string(c.fragment).find("sort=name") == 0) {
      // The two blank-looking names are told apart by the bytes carried in the page.
      const std::size_t nul = run.out.find("<td data-k=\"410042\">A B</td>"),
                        blank = run.out.find("<td>A B</td>");
      ASSERT_NE(nul, std::string::npos);
      EXPECT_LT(nul, blank);
    }
    for (std::string& w : wanted)
      w = std::regex_replace(w,
                             std::regex("A\xe2\x90\x80"
                                        "B"),
                             "A B");
    EXPECT_EQ(names, wanted);
  }
}

TEST_F(PageInBrowser, HostileNamesStayText) {
  Put("Name,Type,Comment\n"
      "<script>alert(1)</script>,<b>x</b>,\n"
      "\"\"\"><img src=x onerror=alert(2)>\",&amp;,'\n"
      "</td></tr></table><h1>gone,-->,<style>*{}</style>\n");
  const BrowserRun run = Dom();
  EXPECT_EQ(
      ShownRows(run.out),
      (Rows{{"\"&gt;&lt;img src=x onerror=alert(2)&gt;", "&amp;amp;", "", "'", "", "", "", "", ""},
            {"&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;h1&gt;gone", "--&gt;", "",
             "&lt;style&gt;*{}&lt;/style&gt;", "", "", "", "", ""},
            {"&lt;script&gt;alert(1)&lt;/script&gt;", "&lt;b&gt;x&lt;/b&gt;", "", "", "", "", "",
             "", ""}}));
  EXPECT_EQ(run.out.find("<img"), std::string::npos);
  EXPECT_EQ(run.out.find("<h1>gone"), std::string::npos);
  EXPECT_EQ(Count(run.out, "<script"), 1u);
}

// The policy itself, and not only the escaping: an image put into the page
// by hand is refused, and said so on the console.
TEST_F(PageInBrowser, ThePolicyRefusesEveryRequest) {
  std::string page = folder.Read(MakePage());
  page.replace(page.find("</main>"), 0,
               "<img src=\"http://127.0.0.1:9/x.png\"><link rel=\"stylesheet\" href=\"x.css\">");
  folder.Write("tampered.html", page);
  const BrowserRun run = Chromium({"--dump-dom"}, "tampered.html");
  EXPECT_NE(run.console.find(
                "violates the following Content Security Policy directive: \"default-src 'none'\""),
            std::string::npos)
      << run.console;
  EXPECT_NE(run.console.find("x.css"), std::string::npos) << run.console;
}

// Without scripts the page reads the same: the page less its script, as
// headless Chromium gives no DOM with scripts turned off.
TEST_F(PageInBrowser, ReadableWithScriptsOff) {
  const std::string page = folder.Read(MakePage());
  folder.Write("plain.html", std::regex_replace(page, std::regex("<script>[^]*</script>"), ""));
  const BrowserRun run = Chromium({"--dump-dom"}, "plain.html", "sort=-name&filter=heat");
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(
      Names(ShownRows(run.out)),
      (std::vector<std::string>{"Alien", "Aliens", "Brazil", "Casablanca", "Heat", "Metropolis"}));
  EXPECT_NE(run.out.find("<html lang=\"en\">"), std::string::npos)
      << "the controls show only with scripts";
  EXPECT_NE(run.out.find("<h3>1</h3><p class=\"total\">2 movies, 254 minutes (4:14)</p>"),
            std::string::npos);
  EXPECT_NE(run.out.find("<figure id=\"by-type\">"), std::string::npos);
}

TEST_F(PageInBrowser, APictureThatIsNotBlank) {
  folder.Write("blank.html", "<!DOCTYPE html><title>blank</title>");
  const std::string page = MakePage();
  ASSERT_EQ(
      Chromium({"--window-size=1000,800", "--screenshot=" + (folder.path() / "page.png").string()},
               page)
          .status,
      0);
  ASSERT_EQ(
      Chromium({"--window-size=1000,800", "--screenshot=" + (folder.path() / "blank.png").string()},
               "blank.html")
          .status,
      0);
  const std::string png = folder.Read("page.png"), blank = folder.Read("blank.png");
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // A white picture packs to almost nothing; text, stripes and bars do not.
  EXPECT_GT(png.size(), 10 * blank.size());
}

TEST_F(PageInBrowser, APrintoutRepeatsTheHeaderRowOnEveryPage) {
  if (!HasProgram("pdftotext")) GTEST_SKIP() << MissingTool("pdftotext");
  std::string csv = "Name,Type,Tape,Star1,RunTime\n";
  for (int k = 1; k <= 150; ++k)
    csv += "Movie " + std::to_string(1000 + k) + ",Drama,1,Somebody,90\n";
  Put(csv);
  const BrowserRun run = Chromium(
      {"--no-pdf-header-footer", "--print-to-pdf=" + (folder.path() / "page.pdf").string()},
      MakePage());
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(std::system("pdftotext -layout page.pdf page.txt"), 0);
  const std::string text = folder.Read("page.txt");
  const std::regex header("Name +Type +Tape +Comment +Star #1 +Star #2 +Star #3 +Rating +Run Time");
  const std::regex row("Movie 1[0-9]{3} +Drama +1 +Somebody +90");  // not the shelf list's
  std::size_t pagesWithMovies = 0, pagesWithHeader = 0, start = 0;
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
    const std::string one = text.substr(start, end - start);
    if (!std::regex_search(one, row)) continue;
    ++pagesWithMovies;
    if (std::regex_search(one, header)) ++pagesWithHeader;
  }
  EXPECT_GE(pagesWithMovies, 3u);
  EXPECT_EQ(pagesWithHeader, pagesWithMovies);
  EXPECT_EQ(text.find("Filter"), std::string::npos) << "the controls are printed";
  EXPECT_NE(text.find("Movie 1150"), std::string::npos);
}

}  // namespace
