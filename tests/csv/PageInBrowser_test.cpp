// The catalogue page in a real browser (headless Chromium): the rows and
// texts it shows, its script sorting, filtering and searching from the
// URL's fragment, the loans in the rows, hostile names kept as text, a
// policy that refuses every request, a phone's layout, a picture and a
// printout that repeats the header row.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "csv/Browser.h"
#include "csv/Collection.h"
#include "csv/DevTools.h"
#include "csv/PageElements.h"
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
    const ToolRun r = Tool({"html", "--today", "2026-03-01"});
    EXPECT_EQ(r.status, 0) << r.err;
    folder.Write("catalogue.html", r.out);
    return "catalogue.html";
  }

  BrowserRun Dom(const std::string& fragment = {}) const {
    BrowserRun run = Chromium({"--dump-dom"}, MakePage(), fragment);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, "") << "the page's console got messages";
    return run;
  }
};

// The rows of the movie table that are shown, each as its cells' texts:
// neither they nor their body hidden, nor the box that holds the body
// hidden or put away, unseen and unread.
Rows ShownRows(const std::string& dom) {
  const std::size_t from = dom.find("<table id=\"movies\">");
  const std::string table = dom.substr(from, dom.find("</table>", from) - from);
  Rows rows;
  // The bodies by plain search: a regular expression over one recurses
  // once a character.
  const auto hidden = [&](std::size_t at) {
    const std::string tag = table.substr(at, table.find('>', at) - at);
    return tag.find(" hidden") != std::string::npos ||
           tag.find(" aria-hidden=\"true\"") != std::string::npos;
  };
  std::string shown;
  for (std::size_t at = 0; (at = table.find('<', at)) != std::string::npos;) {
    if (table.compare(at, 4, "<div") == 0 && hidden(at)) {
      at = table.find("</div>", at);
    } else if (table.compare(at, 6, "<tbody") == 0) {
      const std::size_t open = table.find('>', at), end = table.find("</tbody>", at);
      if (!hidden(at)) shown += table.substr(open, end - open);
      at = end;
    } else {
      ++at;
    }
  }
  const std::regex row("<tr( hidden=\"\")?>(.*?)</tr>"), cell("<td[^>]*>(.*?)</td>");
  for (std::sregex_iterator r(shown.begin(), shown.end(), row), end; r != end; ++r) {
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
      (Rows{{"Alien", "Horror", "1", "", "Sigourney Weaver", "Tom Skerritt", "", "R", "117", ""},
            {"Aliens", "horror", "1", "", "Sigourney Weaver", "Michael Biehn", "", "R", "2h17", ""},
            {"Brazil", "Comedy", "2", "", "Jonathan Pryce", "", "", "R", "about 2h", ""},
            {"Casablanca", "Drama", "10", "classic", "Humphrey Bogart", "Ingrid Bergman", "", "PG",
             "1:42", "lent to <span class=\"who\">Ann &lt;Lee&gt;</span> since 2026-02-01"},
            {"Heat", "Crime", "a2", "", "Al Pacino", "Robert De Niro", "al pacino", "R", "170 min",
             ""},
            {"Metropolis", "Drama", "", "silent", "", "", "", "", "", ""}}));
  EXPECT_NE(run.out.find("<span id=\"shown\">6</span> of <span id=\"total\">6</span> movies shown"),
            std::string::npos);
  for (const char* total :
       {"<h3>1</h3><p class=\"total\">2 movies, 254 minutes (4:14)</p>",
        "<h3>10</h3><p class=\"total\">1 movie, 102 minutes (1:42)</p>"
        "<p class=\"loan\">lent to <span class=\"who\">Ann &lt;Lee&gt;</span> since "
        "2026-02-01</p>",
        "<h3>(no tape)</h3><p class=\"total\">1 movie, no run time in minutes</p>"})
    EXPECT_NE(run.out.find(total), std::string::npos) << total;
  const std::string types = run.out.substr(run.out.find("<figure id=\"by-type\">"));
  EXPECT_EQ(Count(types.substr(0, types.find("</figure>")), "<rect class=\"bar\""), 4U)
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
      {"", {"A\u2400B", "A B", "Alpha", "Gamma", "alpha", "beta"}},
      {"sort=name", {"A B", "A B", "Alpha", "Gamma", "alpha", "beta"}},
      {"sort=-name", {"beta", "alpha", "Gamma", "Alpha", "A B", "A B"}},
      // Equal keys keep the name order, whichever way round.
      {"sort=runtime", {"Alpha", "Gamma", "alpha", "A B", "A B", "beta"}},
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

struct FragmentCase {
  const char* fragment;
  std::vector<std::string> names;
};

// Tapes that are whole numbers in number order, then the rest by their
// bytes; run times by the minutes they read as, then the unreadable:
// both ways round, the ones without a number last.
TEST_F(PageInBrowser, TapesAndRunTimesSortAsNumbers) {
  Put("Name,Tape,RunTime\n"
      "T1,1,120 min\nT10,10,95m\nT11,11,??\nT19,19,1:42\nT2,2,\nTa2,a2,1h 30m\nTnone,,90\n"
      "T02,02,2h\n");
  const FragmentCase cases[] = {
      // Equal numbers ("2", "02") by their bytes.
      {"sort=tape", {"T1", "T02", "T2", "T10", "T11", "T19", "Tnone", "Ta2"}},
      {"sort=-tape", {"T19", "T11", "T10", "T2", "T02", "T1", "Ta2", "Tnone"}},
      {"sort=runtime", {"Ta2", "Tnone", "T10", "T19", "T1", "T2", "T02", "T11"}},
      {"sort=-runtime", {"T1", "T19", "T10", "Tnone", "Ta2", "T11", "T02", "T2"}},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.fragment);
    EXPECT_EQ(Names(ShownRows(Dom(c.fragment).out)), c.names);
  }
}

// What a person types in a shop: typos, articles, accents and case do not
// matter, and the answer is the few movies that fit best, best first.
TEST_F(PageInBrowser, TheSearchForgivesAndDoesNotDrown) {
  Put("Name,Tape\n"
      "\"Third Man, The\",19\nMan on Fire,2\nManhattan,a2\nAm\xc3\xa9lie,10\nBrazil,1\n"
      "L'Atalante,11\nAlien,3\nAliens,3\nCasablanca,\nDas Boot,4\nWoman in the Window,5\n"
      "Heat,6\nThe Thing,7\n");
  const std::vector<std::string> thirdMan = {"Third Man, The"};
  const FragmentCase cases[] = {
      {"find=thrid%20man", thirdMan},  // two letters swapped
      {"find=the%20third%20man", thirdMan},
      {"find=third%20man%2C%20the", thirdMan},
      {"find=THIRD%20MAN", thirdMan},
      {"find=amelie", {"Am\xc3\xa9lie"}},
      {"find=AM%C3%89LIE", {"Am\xc3\xa9lie"}},
      {"find=brasil", {"Brazil"}},             // a letter wrong
      {"find=casablnca", {"Casablanca"}},      // one missing
      {"find=casabblancaa", {"Casablanca"}},   // two extra in a long word
      {"find=atalante", {"L'Atalante"}},       // an elided article
      {"find=la%20atalante", {"L'Atalante"}},  // another article
      {"find=boot", {"Das Boot"}},
      {"find=thing%2C%20the", {"The Thing"}},
      // Whole words first, then a word only begun, as while typing.
      {"find=man", {"Third Man, The", "Man on Fire", "Manhattan"}},
      {"find=alien", {"Alien", "Aliens"}},
      {"find=casab", {"Casablanca"}},
      // Once a movie fits as typed, the ones that fit only with a typo go.
      {"find=aliens", {"Aliens"}},
      {"find=heat", {"Heat"}},
      // Every word must fit, and the short ones exactly.
      {"find=woman%20fire", {}},
      {"find=hat", {}},
      {"find=casablancaxyz", {}},
      {"find=zzzz", {}},
      // A sort orders the answers; the exact filter still narrows them.
      {"find=man&sort=tape", {"Man on Fire", "Third Man, The", "Manhattan"}},
      {"find=man&filter=FIRE", {"Man on Fire"}},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE(c.fragment);
    const BrowserRun run = Dom(c.fragment);
    EXPECT_EQ(Names(ShownRows(run.out)), c.names);
    EXPECT_NE(run.out.find("<span id=\"shown\">" + std::to_string(c.names.size()) + "</span>"),
              std::string::npos);
    EXPECT_EQ(run.out.find("<p id=\"nothing\">No movie matches.</p>") != std::string::npos,
              c.names.empty());
  }
  // Nothing to search for is no search.
  EXPECT_EQ(ShownRows(Dom("find=%2C%20-").out).size(), 13U);
}

// The row of a movie on a lent tape says who has it and since when, and
// marks it once its due day is past; other rows say nothing.
TEST_F(PageInBrowser, LoansInTheRows) {
  ASSERT_EQ(
      Tool({"lend", "1", "Anna Maria Karlsson", "2026-02-14", "--today", "2026-02-01"}).status, 0);
  ASSERT_EQ(Tool({"lend", "2", "Bo", "2026-03-31", "--today", "2026-02-20"}).status, 0);
  std::map<std::string, std::string> loans;
  for (const auto& row : ShownRows(Dom().out))
    if (!row.at(9).empty()) loans[row[0]] = row[9];
  const std::string overdue =
      "lent to <span class=\"who\">Anna Maria Karlsson</span> since 2026-02-01, due 2026-02-14 "
      "<strong class=\"overdue\">overdue</strong>";
  EXPECT_EQ(loans, (std::map<std::string, std::string>{
                       {"Alien", overdue},
                       {"Aliens", overdue},
                       {"Brazil",
                        "lent to <span class=\"who\">Bo</span> since 2026-02-20, due "
                        "2026-03-31"}}));
}

// At 390 x 844, a phone's size, each movie is a block of its name, tape,
// type, run time and loan, and nothing scrolls sideways; the borrower's
// name stays on one line.
TEST_F(PageInBrowser, APhoneGetsABlockAMovie) {
  ASSERT_EQ(Tool({"lend", "10", "Anna Maria Karlsson-Lindqvist af Ekenstam B.", "2026-02-14",
                  "--today", "2026-02-01"})
                .status,
            0);
  const std::string page = MakePage();
  DevToolsPage phone(390, 844, true);
  ASSERT_TRUE(phone.ok()) << phone.problem();
  ASSERT_TRUE(phone.Open(page)) << phone.problem();
  const std::string layout = phone.Evaluate(R"js(
    (function () {
      var row = document.querySelector('#movies tbody tr');
      var shown = Array.prototype.filter.call(row.cells, function (td) {
        return getComputedStyle(td).display !== 'none';
      }).map(function (td) { return td.textContent; });
      var who = document.querySelector('#movies .who');
      return [document.documentElement.scrollWidth, innerWidth, getComputedStyle(row).display,
              shown.join('|'), who.getClientRects().length].join(' ; ');
    })())js");
  EXPECT_EQ(layout, "390 ; 390 ; block ; Alien|Horror|1|117 ; 1") << phone.problem();
  // The type has no label, the tape and run time have theirs.
  EXPECT_EQ(
      phone.Evaluate("getComputedStyle(document.querySelector('#movies tbody td:nth-child(3)'),"
                     " '::before').content"),
      "\"Tape \"");

  const fs::path shot = folder.path() / "phone.png";
  ASSERT_EQ(Chromium({"--window-size=390,844", "--screenshot=" + shot.string()}, page, "find=casa")
                .status,
            0);
  const std::string png = folder.Read("phone.png");
  ASSERT_GT(png.size(), 24U);
  const auto number = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(number(16), 390U);
  EXPECT_EQ(number(20), 844U);
}

// The page's script for the movie table's rows shown, and for their names.
const std::string ShownRowsJs =
    "Array.prototype.filter.call(document.querySelectorAll('#movies tbody tr'),"
    " function (tr) { return !tr.closest('[hidden], [aria-hidden=true]'); })";
const std::string ShownNamesJs =
    ShownRowsJs + ".map(function (tr) { return tr.cells[0].textContent; }).join('|')";
// What `value` gives once `condition` holds in the page, or after 5 s.
std::string OnceJs(const std::string& condition, const std::string& value) {
  return "new Promise(function (done) { var tries = 100; (function wait() { if (" + condition +
         " || !tries--) done(" + value + "); else setTimeout(wait, 50); })(); })";
}
// The names shown once `name` is among them.
std::string NamesOnceShownJs(const std::string& name) {
  return OnceJs(ShownNamesJs + ".indexOf(" + JsonString(name) + ") >= 0", ShownNamesJs);
}

// A key that makes the search box hold text; the script's value is what
// each look's expression gives its ms after the key (0: right after it),
// joined by spaces.
using Look = std::pair<int, std::string>;
std::string TypedJs(const std::string& text, const std::vector<Look>& looks) {
  std::string js =
      "(async function (text) { var box = document.getElementById('find');"
      " box.value = text; box.dispatchEvent(new Event('input'));"
      " var at = performance.now(), seen = []; function until(ms) { return new Promise("
      "function (done) { setTimeout(done, at + ms - performance.now()); }); }";
  for (const auto& [ms, value] : looks)
    js += (ms > 0 ? " await until(" + std::to_string(ms) + ");" : std::string()) + " seen.push(" +
          value + ");";
  return js + " return seen.join(' '); })(" + JsonString(text) + ")";
}

// Typed into the box, letter by letter: the answer follows each key and
// the address keeps it once typing pauses; emptied, the box gives back
// every movie in order.
TEST_F(PageInBrowser, TheBoxAnswersAsItIsTyped) {
  const std::string page = MakePage();
  DevToolsPage browser(1000, 800, false);
  ASSERT_TRUE(browser.ok()) << browser.problem();
  ASSERT_TRUE(browser.Open(page, "sort=-tape")) << browser.problem();
  const auto type = [&](const std::string& text) {
    return browser.Evaluate(TypedJs(text, {{0, ShownNamesJs}, {1000, "location.hash"}}));
  };
  EXPECT_EQ(type("a"), "Alien|Aliens #sort=-tape&find=a");
  EXPECT_EQ(type("alienz"), "Alien|Aliens #sort=-tape&find=alienz");
  EXPECT_EQ(type("aliens"), "Aliens #sort=-tape&find=aliens");
  EXPECT_EQ(type("aliens x"), " #sort=-tape&find=aliens%20x");
  type("");
  // The rows beyond the first come back in the moments after.
  EXPECT_EQ(browser.Evaluate(NamesOnceShownJs("Metropolis")),
            "Casablanca|Brazil|Alien|Aliens|Heat|Metropolis");
}

// An answer's row shows its movie's cells as the table does, whatever
// that row showed before: a loan comes and goes with its movie.
TEST_F(PageInBrowser, AnAnswerShowsItsMovieAsTheTableDoes) {
  ASSERT_EQ(
      Tool({"lend", "1", "Anna Maria Karlsson", "2026-02-14", "--today", "2026-02-01"}).status, 0);
  ASSERT_EQ(Tool({"lend", "2", "Bo", "2026-03-31", "--today", "2026-02-20"}).status, 0);
  const std::string page = MakePage();
  DevToolsPage browser(1000, 800, false);
  ASSERT_TRUE(browser.ok()) << browser.problem();
  ASSERT_TRUE(browser.Open(page)) << browser.problem();
  // Each row shown, the answers while a search hides the table, by name,
  // marked when a cell of its differs from its row in the table.
  const std::string answersJs = R"js((function (shown) {
    var table = {};
    document.querySelectorAll('#movies .whole tr').forEach(function (tr) {
      table[tr.cells[0].textContent + '/' + tr.cells[2].textContent] = tr;
    });
    return shown.map(function (tr) {
      var row = table[tr.cells[0].textContent + '/' + tr.cells[2].textContent];
      var same = row && row !== tr && Array.prototype.every.call(row.cells, function (td, c) {
        return td.className === tr.cells[c].className && td.innerHTML === tr.cells[c].innerHTML;
      });
      return tr.cells[0].textContent + (same ? '' : ' differs');
    }).join('|');
  }))js" + ("(" + ShownRowsJs + ")");
  const std::pair<std::string, std::string> keys[] = {{"alien", "Alien|Aliens"},
                                                      {"heat", "Heat"},
                                                      {"brazil", "Brazil"},
                                                      {"casablanca", "Casablanca"}};
  for (const auto& [text, answers] : keys) {
    SCOPED_TRACE(text);
    EXPECT_EQ(browser.Evaluate(TypedJs(text, {{0, answersJs}})), answers) << browser.problem();
  }
}

// A table longer than one of the page's bodies: all of it with scripts
// off; on a phone a search shows its answer alone, the hidden rows taking
// no room; a key shows the best few answers and a screenful of them a
// moment later, or the whole table's first screenful, and the rest comes
// once typing stops; a sort while searching, then the box emptied, give
// back every movie in the new order.
TEST_F(PageInBrowser, TheWholeTableComesBackAfterASearch) {
  std::string csv = "Name,Tape\n";
  std::vector<std::string> names;
  for (int k = 1; k <= 120; ++k) {
    names.push_back("Movie " + std::to_string(1000 + k));
    csv += names.back() + "," + std::to_string(k) + "\n";
  }
  Put(csv);
  const std::string page = folder.Read(MakePage());
  folder.Write("plain.html", WithoutElements(page, "script"));
  EXPECT_EQ(Names(ShownRows(Chromium({"--dump-dom"}, "plain.html").out)), names);

  DevToolsPage phone(390, 844, true);
  ASSERT_TRUE(phone.ok()) << phone.problem();
  ASSERT_TRUE(phone.Open("catalogue.html")) << phone.problem();
  const auto type = [&](const std::string& text) { phone.Evaluate(TypedJs(text, {{500, "''"}})); };
  // How many rows a key shows at once, a moment later, and once typing
  // has stopped.
  const auto shownAtOnceAndLater = [&](const std::string& text) {
    const std::string count = ShownRowsJs + ".length";
    return phone.Evaluate(TypedJs(text, {{0, count}, {500, count}, {2000, count}}));
  };
  // Once typing has stopped, the table itself is hidden.
  const std::string restHidden = "document.querySelector('#movies .rest').hidden";
  const std::string tableHidden = OnceJs(restHidden, restHidden + " ? 'hidden' : 'shown'");
  // The first answers are the table's first rows, which the answers' rows
  // held before the first key: all of a screenful stays.
  EXPECT_EQ(shownAtOnceAndLater("movie"), "8 8 100");
  // The names from..to as the page's names shown give them.
  const auto shownAs = [](auto from, auto to) {
    std::string shown;
    for (; from != to; ++from) shown += (shown.empty() ? "" : "|") + *from;
    return shown;
  };
  // Other answers than before, then fewer: none of before's stays.
  EXPECT_EQ(phone.Evaluate(TypedJs("movie 11", {{2000, ShownNamesJs}})),
            shownAs(names.begin() + 99, names.end()));
  EXPECT_EQ(shownAtOnceAndLater("movie 100"), "4 8 9");
  ASSERT_EQ(phone.Evaluate(tableHidden), "hidden") << phone.problem();
  EXPECT_EQ(shownAtOnceAndLater(""), "8 8 120");

  type("movei 1042");
  EXPECT_EQ(phone.Evaluate(ShownNamesJs), "Movie 1042");
  EXPECT_EQ(phone.Evaluate("String(document.getElementById('movies').offsetHeight < 150)"), "true")
      << "the hidden rows take room";
  // However few the answers, the shelf list stays below the screen, and
  // "No movie matches." on it.
  const std::string belowTheScreen =
      "String(document.getElementById('shelf').getBoundingClientRect().top >= innerHeight)";
  EXPECT_EQ(phone.Evaluate(belowTheScreen), "true");
  type("zzzz");
  EXPECT_EQ(phone.Evaluate("(function (p) { return String(!p.hidden && p.getBoundingClientRect()"
                           ".bottom <= innerHeight); })(document.getElementById('nothing'))"),
            "true");
  EXPECT_EQ(phone.Evaluate(belowTheScreen), "true");
  // Nor does the first screenful of the table hidden, until typing stops.
  ASSERT_EQ(phone.Evaluate(tableHidden), "hidden") << phone.problem();
  EXPECT_EQ(phone.Evaluate(TypedJs("", {{0, belowTheScreen}})), "true");

  phone.Evaluate("location.hash = '#sort=-name&find=movei%201042'; ''");
  type("");
  EXPECT_EQ(phone.Evaluate(NamesOnceShownJs("Movie 1001")), shownAs(names.rbegin(), names.rend()));
  EXPECT_EQ(phone.Evaluate("String(document.getElementById('movies').offsetHeight > 120 * 40)"),
            "true");
}

TEST_F(PageInBrowser, HostileNamesStayText) {
  Put("Name,Type,Comment\n"
      "<script>alert(1)</script>,<b>x</b>,\n"
      "\"\"\"><img src=x onerror=alert(2)>\",&amp;,'\n"
      "</td></tr></table><h1>gone,-->,<style>*{}</style>\n");
  const BrowserRun run = Dom();
  EXPECT_EQ(ShownRows(run.out),
            (Rows{{"\"&gt;&lt;img src=x onerror=alert(2)&gt;", "&amp;amp;", "", "'", "", "", "", "",
                   "", ""},
                  {"&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;h1&gt;gone", "--&gt;", "",
                   "&lt;style&gt;*{}&lt;/style&gt;", "", "", "", "", "", ""},
                  {"&lt;script&gt;alert(1)&lt;/script&gt;", "&lt;b&gt;x&lt;/b&gt;", "", "", "", "",
                   "", "", "", ""}}));
  EXPECT_EQ(run.out.find("<img"), std::string::npos);
  EXPECT_EQ(run.out.find("<h1>gone"), std::string::npos);
  EXPECT_EQ(Count(run.out, "<script"), 1U);
}

// The policy itself, and not only the escaping: an image put into the page
// by hand is refused, and said so on the console.
TEST_F(PageInBrowser, ThePolicyRefusesEveryRequest) {
  std::string page = folder.Read(MakePage());
  page.replace(page.find("</main>"), 0,
               R"(<img src="http://127.0.0.1:9/x.png"><link rel="stylesheet" href="x.css">)");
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
  folder.Write("plain.html", WithoutElements(page, "script"));
  const BrowserRun run =
      Chromium({"--dump-dom"}, "plain.html", "sort=-name&filter=heat&find=alien");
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

// On a wide screen the rows are blocks, each laid out on its own: every
// cell of the last body's last row still stands under its heading, a long
// name wraps in its column, a long borrower's name stays on one line
// inside its own, and nothing scrolls sideways.
TEST_F(PageInBrowser, OnAWideScreenTheColumnsLineUp) {
  std::string csv = "Name,Tape\n";
  for (int k = 1; k <= 80; ++k)
    csv += "Movie " + std::to_string(1000 + k) + "," + std::to_string(k) + "\n";
  csv += "Zardoz and a name too long for one line,81\n";
  Put(csv);
  ASSERT_EQ(Tool({"lend", "81", "Anna Maria Karlsson-Lindqvist af Ekenstam B.", "2026-02-14",
                  "--today", "2026-02-01"})
                .status,
            0);
  MakePage();
  DevToolsPage desk(1000, 800, false);
  ASSERT_TRUE(desk.ok()) << desk.problem();
  ASSERT_TRUE(desk.Open("catalogue.html")) << desk.problem();
  const std::string lined = desk.Evaluate(R"js(
    new Promise(function (done) {
      scrollTo(0, document.getElementById('movies').offsetHeight);
      requestAnimationFrame(function () { setTimeout(function () {
        var table = document.getElementById('movies');
        var heads = table.tHead.rows[0].cells, bodies = table.querySelectorAll('.whole tbody');
        var last = bodies[bodies.length - 1];
        var row = last.rows[last.rows.length - 1], off = [];
        Array.prototype.forEach.call(row.cells, function (td, c) {
          var a = heads[c].getBoundingClientRect(), b = td.getBoundingClientRect();
          if (Math.abs(a.left - b.left) > 0.5 || Math.abs(a.width - b.width) > 0.5) off.push(c);
        });
        done([row.cells[0].textContent.slice(0, 6), off.join(','),
              String(row.offsetHeight > 1.5 * last.rows[0].offsetHeight),
              row.querySelector('.who').getClientRects().length,
              String(row.querySelector('.who').getBoundingClientRect().right <=
                     row.cells[9].getBoundingClientRect().right),
              String(document.documentElement.scrollWidth <= innerWidth)].join(' ; '));
      }, 0); });
    }))js");
  EXPECT_EQ(lined, "Zardoz ;  ; true ; 1 ; true ; true") << desk.problem();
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
  EXPECT_GE(pagesWithMovies, 3U);
  EXPECT_EQ(pagesWithHeader, pagesWithMovies);
  EXPECT_EQ(text.find("Filter"), std::string::npos) << "the controls are printed";
  EXPECT_NE(text.find("Movie 1150"), std::string::npos);
  EXPECT_EQ(
      std::distance(std::sregex_iterator(text.begin(), text.end(), row), std::sregex_iterator()),
      150)
      << "a movie printed twice or not at all";

  // A search prints only its answers; more than a hundred are cut to the best.
  ASSERT_EQ(Chromium({"--no-pdf-header-footer",
                      "--print-to-pdf=" + (folder.path() / "found.pdf").string()},
                     "catalogue.html", "find=movei%201042")
                .status,
            0);
  ASSERT_EQ(std::system("pdftotext -layout found.pdf found.txt"), 0);
  const std::string found = folder.Read("found.txt");
  const std::string table = found.substr(0, found.find("Shelf list by tape"));
  EXPECT_TRUE(std::regex_search(table, header));
  std::vector<std::string> printed;
  const std::regex movie("Movie 1[0-9]{3}");
  for (std::sregex_iterator m(table.begin(), table.end(), movie), end; m != end; ++m)
    printed.push_back(m->str());
  EXPECT_EQ(printed, std::vector<std::string>{"Movie 1042"});
  const BrowserRun many = Dom("find=movie");
  EXPECT_EQ(ShownRows(many.out).size(), 100U);
  EXPECT_NE(many.out.find("<p id=\"more\">The best 100 of 150 answers: type more of the "
                          "title.</p>"),
            std::string::npos);
}

}  // namespace
