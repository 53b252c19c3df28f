/*
 * Drives the program through one fixed session and collects the bytes, idle costs and peak memory
 * of its steps. Keys go out through the script, whose steps give back the byte counts stored in
 * the figures; the title, the resizes and the exit use the session directly. Every step relies on
 * the screen left by the one before, so a step added or removed must leave the program where the
 * next key expects it. The totals are taken last, once the program has ended.
 */
#include "pty/Journey.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "pty/Script.h"

namespace {

using namespace std::chrono_literals;

// The title stays 3.4 s without a key.
constexpr auto TitleRunsOut = 5s;

// Device status and attribute requests, which a terminal would answer.
bool AsksTheTerminal(std::string_view bytes) {
  // The transcript is searched as a whole, so a request split between two reads is found too.
  constexpr std::array<std::string_view, 5> Queries = {"\033[6n", "\033[5n", "\033[c", "\033[0c",
                                                       "\033[>c"};
  return std::ranges::any_of(
      Queries, [&](std::string_view query) { return bytes.find(query) != std::string_view::npos; });
}

}  // namespace

JourneyFigures RunJourney(const std::string& program, const std::string& folder,
                          std::ostream& log) {
  PtySession session(Measured(program, folder));
  Script script(session, log);
  JourneyFigures f;

  const Burst title = session.Settle();
  f.title = script.Took("start: the title", title, "Cassadex");
  // Five seconds outlast the title's 3.4 s, so the menu comes without a key being sent.
  const Burst menu = session.Settle(TitleRunsOut);
  script.Took("no key: the title runs out, the main menu", menu, "Version 1.0b");
  // From the title complete to the end of the wait, before the menu is drawn.
  f.titleWait = {menu.cpuNsBeforeFirst - title.cpuNsAfterLast, Seconds(menu.first - title.last), 0};
  script.LogIdle("  the title's wait", f.titleWait);
  f.menuIdle = script.Idle("10 s at the main menu");

  // A resize paints the screen whole, on a cleared terminal.
  session.Resize(81, 25);
  // The repaint for 81 columns is taken off first; otherwise its bytes would be counted in the
  // figure for 80 x 25.
  script.Took("the terminal made 81 x 25: painted whole", session.Settle());
  session.Resize(80, 25);
  f.menuWhole =
      script.Took("back to 80 x 25: the main menu painted whole", session.Settle(), "EXIT Program");

  f.helpOpen = script.Step("F1: help", Keys::F1, "Help Screen");
  f.helpClose = script.Step("a key: help closed, the main menu again", " ", "EXIT Program");
  // No text is looked for and the wait is one second, since silence is the expected answer here.
  f.unchanged = script.Step("z, no menu key: the same screen", "z", {}, std::chrono::seconds(1));

  script.Step("E: the card and the name field", "e", "Name ?");
  f.fieldIdle = script.Idle("10 s at the name field");
  for (const char c : std::string_view("Alien")) {
    // A one-letter string with its closing zero, used both as the key to send and as the text to
    // look for.
    const char key[] = {c, '\0'};
    f.typedLargest = std::max(f.typedLargest, script.Step(std::string("typed ") + c, key, key));
    ++f.typedCount;
  }
  f.home = script.Step("Home", Keys::Home);
  f.end = script.Step("End", Keys::End);
  // The first Enter ends the name typed above. Each later entry fills the field just reached and
  // moves on, so the eight lead to fields two to nine, and the run time after them completes the
  // card.
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"Enter: the type field", "\r"},          {"SF, Enter: the tape field", "SF\r"},
      {"T1, Enter: the comment field", "T1\r"}, {"in space, Enter: star 1", "in space\r"},
      {"Weaver, Enter: star 2", "Weaver\r"},    {"Hurt, Enter: star 3", "Hurt\r"},
      {"Holm, Enter: the rating", "Holm\r"},    {"R, Enter: the run time", "R\r"}};
  for (const auto& [what, keys] : fields) script.Step(what, keys);
  script.Step("117 min, Enter: the card complete", "117 min\r", "Press Any Key");
  script.Step("a key: the next name field", " ", "Name ?");
  script.Step("Enter on an empty name: sorted, the main menu", Keys::Enter, "EXIT Program");

  script.Step("L: the look-up menu", "l", "Look up by :");
  f.firstPage = script.Step("F: all movies, the first page", "f", "ESC");
  f.nextPage = script.Step("a key: the next page", " ");
  script.Step("Esc: the listing ends, the look-up menu", Keys::Esc, "Look up by :");
  script.Step("X: the main menu", "x", "EXIT Program");
  script.Step("X: the save question", "x", "save the file");

  // The length before the answer is kept so that the difference gives only the bytes of the save
  // and the exit.
  const std::size_t before = session.Transcript().size();
  session.Send("y");
  const Ended ended = EndsWell(session, "the journey");
  script.Log("Y: saved, the terminal handed back",
             std::to_string(session.Transcript().size() - before) + " bytes");
  f.whole = session.Transcript().size();
  // The peak comes from the usage collected at the program's end, so it covers the entire run.
  f.peakKiB = ended.usage.ru_maxrss;
  f.askedTheTerminal = AsksTheTerminal(session.Transcript());
  return f;
}
