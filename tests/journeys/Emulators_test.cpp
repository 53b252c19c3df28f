// What the program writes is read alike by two terminal emulators written
// apart, and shows what the program drew: one journey in tmux, its bytes
// replayed into pyte; at every step both show the same glyphs, colours and
// cursor, and that screen is a frame of the same journey run headless. A blank's
// foreground does not show, so it is not compared, nor the colours of the
// blanks that end a row, which tmux does not tell.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Cassadex.h"
#include "base/Utf8.h"
#include "journeys/CatalogueBytes.h"
#include "journeys/TmuxSession.h"
#include "screen/Cp437.h"
#include "screen/Grid.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"

namespace {

struct Step {
  std::string what;
  std::size_t offset = 0;  // bytes written up to it
  int rows = 25, cols = 80;
  std::vector<std::string> text, looks;
  std::string cursor;  // "x y visible"
};

// The looks as the replay prints them: foreground and background, a
// capital for a light colour, bold and reverse.
char ColourLetter(const std::string& code) {
  static const std::string letters = "krgybmcw";
  if (code == "39" || code == "49") return 'd';
  const char last = code.back();
  if (last < '0' || last > '7' || code.size() > 3) return '?';
  const char letter = letters[static_cast<std::size_t>(last - '0')];
  const bool light = code[0] == '9' || code.size() == 3;
  return light ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::string LooksOfRow(const std::vector<CellLook>& cells, const std::string& text, int row) {
  std::string looks;
  for (std::size_t col = 1; col <= cells.size(); ++col) {
    const CellLook& look = cells[col - 1];
    const bool bold = look.bold;
    const char reverse = look.reverse ? '1' : '0';
    if (TextAt(text, {.row = row, .col = static_cast<int>(col)}, 1) == " ") {
      looks += {'-', ColourLetter(look.bg), '-', reverse};
    } else {
      looks += {ColourLetter(look.fg), ColourLetter(look.bg), bold ? '1' : '0', reverse};
    }
  }
  return looks;
}

class Recorder {
 public:
  explicit Recorder(TmuxSession& session) : session_(session) {}

  // Waits until the program is quiet with the text on the screen, then
  // takes what tmux shows.
  void Take(const std::string& what, std::string_view expected, int rows = 25, int cols = 80) {
    ASSERT_TRUE(session_.WaitForText(expected)) << what;
    std::size_t size = 0;
    std::string screen;
    ASSERT_TRUE(session_.WaitUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
          const std::size_t now = session_.OutputSoFar().size();
          const std::string shown = session_.Screen();
          const bool settled = now == size && shown == screen;
          size = now;
          screen = shown;
          return settled;
        },
        "the program to fall quiet"));
    Step step{what, size, rows, cols, {}, {}, {}};
    const auto looks = RowLooks(session_.ColouredScreen());
    for (int row = 1; row <= rows; ++row) {
      std::string line = RowOf(screen, row);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      step.text.push_back(line);
      step.looks.push_back(
          row <= static_cast<int>(looks.size()) ? LooksOfRow(looks[row - 1], screen, row) : "");
    }
    step.cursor = session_.Query("#{cursor_x} #{cursor_y} #{cursor_flag}");
    steps_.push_back(step);
  }

  const std::vector<Step>& Steps() const { return steps_; }

 private:
  TmuxSession& session_;
  std::vector<Step> steps_;
};

// The replay's screens, step by step, as it printed them.
std::vector<Step> Replayed(const std::filesystem::path& folder, const std::string& output,
                           const std::vector<Step>& taken) {
  std::ofstream(folder / "replayed-output", std::ios::binary) << output;
  {
    std::ofstream list(folder / "replayed-steps");
    for (const Step& s : taken) list << s.offset << ' ' << s.rows << ' ' << s.cols << '\n';
  }
  const std::string command =
      "/usr/bin/python3 " CASSADEX_PYTE_REPLAY " " + (folder / "replayed-output").string() + " " +
      (folder / "replayed-steps").string() + " > " + (folder / "replayed").string();
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the replay in pyte failed (Debian: python3-pyte)";
  std::ifstream in(folder / "replayed");
  std::vector<Step> steps;
  for (const Step& t : taken) {
    Step s{t.what, t.offset, t.rows, t.cols, {}, {}, {}};
    std::string line;
    std::getline(in, line);
    s.cursor = line.substr(line.find(' ') + 1);
    for (int row = 0; row < t.rows && std::getline(in, line); ++row) s.text.push_back(line);
    for (int row = 0; row < t.rows && std::getline(in, line); ++row) s.looks.push_back(line);
    steps.push_back(s);
  }
  return steps;
}

// The cursor's place counts only where it shows.
std::string Visible(const std::string& cursor) {
  return cursor.ends_with(" 1") ? cursor : "hidden";
}

// A frame the program drew, as the terminals should show it in sixteen
// colours: a glyph in its own background colour is a blank.
Step AsShown(const Grid& frame) {
  static const std::string letters = "kbgcrmyw";  // PC colour order
  Step step;
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string text, looks;
    for (int col = 1; col <= ScreenCols; ++col) {
      const Cell cell = frame.at({.row = row, .col = col});
      const int fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
      const char32_t glyph = fg == bg ? U' ' : Cp437ToUnicode(cell.ch);
      AppendUtf8(text, glyph);
      const char fgLetter =
          (fg & 8) ? static_cast<char>(letters[fg & 7] - 'a' + 'A') : letters[fg & 7];
      if (glyph == U' ')
        looks += {'-', letters[static_cast<std::size_t>(bg)], '-', '0'};
      else
        looks += {fgLetter, letters[static_cast<std::size_t>(bg)], '0', '0'};
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    step.text.push_back(text);
    step.looks.push_back(looks);
  }
  return step;
}

// Every frame the program draws headless for the same keys, in the same
// files.
std::vector<Step> DrawnHeadless(const SessionOptions& options, const std::string& keys) {
  TempFolder folder;
  folder.AddHelpFile();
  options.prepare(folder.path());
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  backend.RecordFrames(true);
  backend.Type(keys);
  RunCassadex(backend, printer);
  std::vector<Step> frames;
  for (const Grid& frame : backend.Frames()) frames.push_back(AsShown(frame));
  return frames;
}

// Both look the same on every cell tmux gives.
bool SameLooks(const Step& a, const Step& tmux) {
  for (std::size_t row = 0; row < tmux.looks.size(); ++row)
    if (row >= a.looks.size() || a.looks[row].substr(0, tmux.looks[row].size()) != tmux.looks[row])
      return false;
  return true;
}

struct Key {
  std::vector<std::string> tmux;  // as tmux send-keys names it
  std::string script;             // as a key script names it
  std::string expected;           // on the screen once it has acted
};

TEST(Emulators, TmuxAndPyteShowWhatTheProgramDrewAtEveryStepOfAJourney) {
  SessionOptions options =
      WithFiles(Catalogue({{"Alien", "SF", "T1"}, {"Zulu", "War", "T2"}}), Count(2));
  options.environment = {"TERM=xterm-256color"};
  options.helpFile = true;
  options.captureOutput = true;
  std::vector<Key> keys = {{{"Space"}, " ", "Version 1.0b"},
                           {{"F1"}, "<F1>", "Help Screen"},
                           {{"Space"}, " ", "EXIT Program"},
                           {{"e"}, "e", "What is the Name ?"}};
  for (const char* typed : {"B", "l", "a", "d", "e"}) keys.push_back({{"-l", typed}, typed, typed});
  keys.push_back({{"Home"}, "<Home>", "Blade"});
  keys.push_back({{"End"}, "<End>", "Blade"});
  keys.push_back({{"Enter"}, "<Enter>", "What is the Type ?"});
  for (const char* next : {"What is the Tape ?", "What is the Comment ?", "Who is Star #1 ?",
                           "Who is Star #2 ?", "Who is Star #3 ?", "What is the Rating ?",
                           "What is the Run Time ?", "Press Any Key to Continue"})
    keys.push_back({{"-l", "x\r"}, "x<Enter>", next});
  keys.push_back({{"Space"}, " ", "What is the Name ?"});
  keys.push_back({{"Enter"}, "<Enter>", "EXIT Program"});
  const std::size_t resizeAfter = keys.size();
  keys.push_back({{"l"}, "l", "Look up by :"});
  keys.push_back({{"f"}, "f", "Total movies = 3"});
  keys.push_back({{"Space"}, " ", "Look up by :"});
  keys.push_back({{"x"}, "x", "EXIT Program"});
  keys.push_back({{"x"}, "x", "Do you want to save the file ?"});

  TmuxSession session(options);
  Recorder r(session);
  r.Take("the title", "Cassadex");
  std::string script;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k == resizeAfter) {
      session.Resize(70, 20);
      r.Take("too small", "needs a terminal", 20, 70);
      session.Resize(80, 25);
      r.Take("large again", "EXIT Program");
    }
    session.Keys(keys[k].tmux);
    r.Take("after " + keys[k].script, keys[k].expected);
    script += keys[k].script;
  }
  session.Keys({"n"});
  EXPECT_EQ(session.WaitForExit(), 0);

  const std::vector<Step>& tmux = r.Steps();
  const std::vector<Step> pyte = Replayed(session.Folder(), session.Output(), tmux);
  const std::vector<Step> drawn = DrawnHeadless(options, script + "n");
  ASSERT_EQ(pyte.size(), tmux.size());
  std::size_t frame = 0;
  for (std::size_t i = 0; i < tmux.size(); ++i) {
    SCOPED_TRACE("at " + tmux[i].what);
    EXPECT_EQ(pyte[i].text, tmux[i].text);
    for (std::size_t row = 0; row < tmux[i].looks.size() && row < pyte[i].looks.size(); ++row)
      EXPECT_EQ(pyte[i].looks[row].substr(0, tmux[i].looks[row].size()), tmux[i].looks[row])
          << "row " << row + 1;
    EXPECT_EQ(Visible(pyte[i].cursor), Visible(tmux[i].cursor));
    if (tmux[i].rows != ScreenRows) continue;  // the notice is no frame
    while (frame < drawn.size() &&
           !(drawn[frame].text == tmux[i].text && SameLooks(drawn[frame], tmux[i])))
      ++frame;
    EXPECT_LT(frame, drawn.size()) << "the screen is no frame the program drew, in order";
    frame = std::min(frame, drawn.size() - 1);
  }
}

}  // namespace
