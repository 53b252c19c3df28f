/*
 * Drives a program inside a private tmux server and reads back what its terminal shows. The
 * constructor writes a shell script into the session's folder and starts it in a detached 80 x 25
 * session; the script leaves the program's process id and exit status as files there. Later calls
 * each run one tmux command through Tmux and Run, to send input or to capture the screen, and
 * WaitUntil polls such captures until a condition holds. The free functions at the end take a
 * captured screen as plain text and work out rows, characters and colours from it without touching
 * the session.
 */
#include "journeys/TmuxSession.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/Shell.h"

namespace fs = std::filesystem;

namespace {

constexpr auto WaitLimit = std::chrono::seconds(5);
constexpr auto PollStep = std::chrono::milliseconds(25);
// The same session name serves every TmuxSession, because each one talks to its server over its
// own socket.
constexpr const char* Target = "cassadex";

// Runs a program without a shell and returns what it wrote.
std::string Run(const std::vector<std::string>& args) {
  // Only standard output is piped. The exit status is collected but not handed on, so a command
  // that fails shows itself to the caller only by what it wrote, often nothing.
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    unsetenv("TMUX");  // a session of its own even when the tests run inside tmux
    // With a UTF-8 locale tmux gives its captures in UTF-8, the encoding in which TextAt and
    // LookAt count characters.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit leaves without running the exit handlers or flushing
    // the stdio buffers that the child copied from the test process.
    _exit(127);
  }
  // The parent must drop its own write end, or the read below would never see the end of the file.
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

// The number counts only once its line feed is there. The shell makes the file before it fills it,
// so a poll may find it empty, and that has to mean "not yet" rather than 0.
std::optional<long> NumberIn(const fs::path& path) {
  const std::string text = ReadWhole(path);
  if (text.empty() || text.back() != '\n') return std::nullopt;
  return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

// The help file and the caller's files go in first, as the program may start as soon as
// new-session runs.
TmuxSession::TmuxSession(const SessionOptions& options) {
  socket_ = (Folder() / "tmux.sock").string();
  if (options.helpFile) folder_.AddHelpFile();
  if (options.prepare) options.prepare(Folder());

  // Without the status line the pane has all 25 rows. The default terminal type holds unless the
  // environment in the options sets TERM, which the script exports later.
  folder_.Write("tmux.conf",
                "set -g status off\n"
                "set -g remain-on-exit on\n"
                "set -g default-terminal tmux-256color\n");
  // A capture must be in place before the first byte is written.
  std::string script =
      options.captureOutput ? "while [ ! -e capture-on ]; do sleep 0.01; done\n" : "";
  // The inner shell leaves its process id and becomes the program; the
  // outer one notes how it ended and keeps the pane open.
  script += "printf '%s\\n' " + Quoted(Marker) + "\n";
  // Comes before the caller's settings, so that an LC_ALL among them wins.
  script += "export LC_ALL=C.UTF-8\n";
  for (const std::string& setting : options.environment) {
    // Splits at the first '=', so a value may hold more of them. Only the value is quoted; the
    // name goes into the script as it is.
    const auto equals = setting.find('=');
    script +=
        "export " + setting.substr(0, equals) + "=" + Quoted(setting.substr(equals + 1)) + "\n";
  }
  // The single quotes keep $$ and $0 for the inner shell. The program's path reaches it as $0, an
  // argument, and so needs quoting only once. As exec keeps the process id, the one in the file is
  // the program's.
  script += "sh -c 'echo $$ > pid; exec \"$0\"' " + Quoted(options.program) + "\n";
  // The rename makes the status file appear with its content complete.
  script += "echo $? > status.new && mv status.new status\n";
  script += "exec sleep 86400\n";
  folder_.Write("run.sh", script);

  Run({"tmux", "-S", socket_, "-f", (Folder() / "tmux.conf").string(), "new-session", "-d", "-x",
       "80", "-y", "25", "-s", Target, "-c", Folder().string(), "sh ./run.sh"});
  if (options.captureOutput) {
    // The capture grows in output.part and takes its final name only after cat has ended, so a
    // file called output is a finished capture.
    const std::string part = Quoted((Folder() / "output.part").string());
    const std::string whole = Quoted((Folder() / "output").string());
    Tmux({"pipe-pane", "-O", "-t", Target, "cat > " + part + " && mv " + part + " " + whole});
    // Ends the script's waiting loop, now that pipe-pane has been set up.
    folder_.Write("capture-on", "");
  }
}

// Runs before the members are destroyed, so the folder with the socket still exists when the
// server is told to end. Run can throw, and no exception may leave a destructor.
TmuxSession::~TmuxSession() {
  try {
    Tmux({"kill-server"});
  } catch (...) {  // a server already gone leaves nothing to end
  }
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"tmux", "-S", socket_};
  all.insert(all.end(), args.begin(), args.end());
  return Run(all);
}

// tmux sends an argument that is no key name as its characters, so {"e"} types an e while
// {"Space"} presses the space bar.
void TmuxSession::Keys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", Target};
  args.insert(args.end(), names.begin(), names.end());
  Tmux(args);
}

void TmuxSession::Bytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", Target, "-H"};
  // One argument for each byte: "\033d" becomes 1b 64. Without the cast a negative char would be
  // widened first, and 0xE9 would print as ffffffe9, cut to ff by the buffer.
  for (const char c : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
    args.emplace_back(hex);
  }
  Tmux(args);
}

void TmuxSession::Paste(const std::string& text) {
  // Through a file: a paste may be longer than a command line can hold.
  folder_.Write("pasted", text);
  Tmux({"load-buffer", "-b", "pasted", (Folder() / "pasted").string()});
  // The -d drops the buffer once it is pasted.
  Tmux({"paste-buffer", "-p", "-d", "-b", "pasted", "-t", Target});
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", Target, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxSession::Screen() { return Tmux({"capture-pane", "-p", "-t", Target}); }

std::string TmuxSession::ColouredScreen() {
  return Tmux({"capture-pane", "-p", "-e", "-t", Target});
}

// The trailing line feeds go, so that an answer can be compared directly with a text such as "1".
std::string TmuxSession::Query(const std::string& format) {
  std::string answer = Tmux({"display-message", "-p", "-t", Target, format});
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

std::string TmuxSession::Output() {
  Tmux({"pipe-pane", "-t", Target});  // closes the pipe: cat ends and moves its file
  if (!WaitUntil([&] { return fs::exists(Folder() / "output"); }, "the captured output")) return {};
  return ReadWhole(Folder() / "output");
}

std::string TmuxSession::OutputSoFar() { return ReadWhole(Folder() / "output.part"); }

::testing::AssertionResult TmuxSession::WaitUntil(const std::function<bool()>& condition,
                                                  std::string_view what) {
  // The condition is tested before the clock, so it is tried at least once, and once more after
  // the last sleep even if the deadline passed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return ::testing::AssertionFailure() << "gave up waiting for " << what << "; the screen:\n"
                                           << Screen();
    std::this_thread::sleep_for(PollStep);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TmuxSession::WaitForText(std::string_view text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; },
                   "\"" + std::string(text) + "\"");
}

// The status is the one the shell saw in $?, so a program killed by a signal gives 128 plus its
// number, such as 134 for SIGABRT (6). Empty when the wait runs out.
std::optional<int> TmuxSession::WaitForExit() {
  std::optional<long> status;
  if (!WaitUntil([&] { return (status = NumberIn(Folder() / "status")).has_value(); }, "the end"))
    return std::nullopt;
  return static_cast<int>(*status);
}

// The file is written just before the exec, so for a moment the process of this id may still be
// the inner shell.
pid_t TmuxSession::ProgramPid() {
  std::optional<long> pid;
  if (!WaitUntil([&] { return (pid = NumberIn(Folder() / "pid")).has_value(); }, "the program"))
    throw std::runtime_error("the program did not start");
  return static_cast<pid_t>(*pid);
}

::testing::AssertionResult TmuxSession::HandedBack(bool shellScreen) {
  const std::string modes =
      "#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} "
      "#{mouse_standard_flag} #{cursor_flag}";
  return WaitUntil(
      [&] {
        // Marker must be the very start of the screen: rfind from position 0 matches nowhere else.
        return Query(modes) == "0 0 0 0 1" && (!shellScreen || Screen().rfind(Marker, 0) == 0);
      },
      "the shell's screen with the cursor shown and no mouse reporting (" + Query(modes) + ")");
}

::testing::AssertionResult ReachMenu(TmuxSession& session) {
  if (auto title = session.WaitForText("Cassadex"); !title) return title;
  session.Keys({"Space"});
  return session.WaitForText("Version 1.0b");
}

::testing::AssertionResult MenuStillUp(TmuxSession& session) {
  session.Resize(70, 20);
  auto notice = session.WaitForText("needs a terminal of at least 80 columns");
  // The size goes back before the notice is judged, so a failure also leaves the session at 80 x
  // 25. Seeing the notice first proves that the menu found afterwards was drawn anew.
  session.Resize(80, 25);
  if (!notice) return notice;
  return session.WaitForText("Version 1.0b");
}

// Skips row - 1 line feeds. In "ab\ncd\n" row 2 starts at 3 and ends at the line feed at 5, giving
// "cd". A row past the end is empty, and a last row without a line feed runs to the end of the
// text.
std::string RowOf(std::string_view screen, int row) {
  std::size_t start = 0;
  for (int r = 1; r < row && start != std::string_view::npos; ++r) {
    start = screen.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return {};
  return std::string(screen.substr(start, screen.find('\n', start) - start));
}

std::string TextAt(std::string_view screen, OneBasedSpot start, int width) {
  const std::string line = RowOf(screen, start.row);
  std::string text;
  // column counts characters, not bytes: a UTF-8 continuation byte leaves it unchanged and so
  // shares the fate of its lead byte. With col 30 and width 8, columns 30 to 37 are kept; if the
  // row ends at 34, taken is 5 and three blanks follow.
  int column = 0, taken = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;  // a character starts here
    if (column < start.col || column >= start.col + width) continue;
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++taken;
    text += c;
  }
  return text + std::string(static_cast<std::size_t>(width - taken), ' ');
}

std::string TerminfoString(const std::string& type, const std::string& capability) {
  return Run({"tput", "-T", type, capability});
}

namespace {

// Applies the parameters of one SGR sequence ("1;31", "38;5;196").
void ApplySgr(CellLook& look, const std::string& parameters) {
  std::vector<int> codes;
  std::istringstream in(parameters);
  for (std::string p; std::getline(in, p, ';');) codes.push_back(p.empty() ? 0 : std::stoi(p));
  // A sequence without parameters, "\e[m", is a reset, as is an empty parameter.
  if (codes.empty()) codes.push_back(0);
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int c = codes[k];
    if (c == 0)
      look = CellLook{};
    else if (c == 1)
      look.bold = true;
    else if (c == 4)
      look.underline = true;
    else if (c == 7)
      look.reverse = true;
    else if (c == 22)
      look.bold = false;
    else if (c == 24)
      look.underline = false;
    else if (c == 27)
      look.reverse = false;
    else if (c == 38 || c == 48) {
      std::string colour = std::to_string(c);
      // The colour's own parameters are consumed here, so they are not read as attributes. In
      // 38;5;196 two more follow and fg becomes "38;5;196"; otherwise four are taken, as in
      // 38;2;r;g;b.
      const std::size_t more = k + 1 < codes.size() && codes[k + 1] == 5 ? 2 : 4;
      for (std::size_t j = 0; j < more && k + 1 < codes.size(); ++j)
        colour += ";" + std::to_string(codes[++k]);
      (c == 38 ? look.fg : look.bg) = colour;
    } else if ((c >= 30 && c <= 39) || (c >= 90 && c <= 97))
      look.fg = std::to_string(c);
    else if ((c >= 40 && c <= 49) || (c >= 100 && c <= 107))
      look.bg = std::to_string(c);
  }
}

}  // namespace

CellLook LookAt(std::string_view colouredScreen, OneBasedSpot spot) {
  const std::string line = RowOf(colouredScreen, spot.row);
  CellLook look;
  int column = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') ApplySgr(look, line.substr(i + 2, end - i - 2));
      // Leaves i on the final byte, which the loop then steps over. Sequences other than SGR are
      // skipped the same way.
      i = end;
      continue;
    }
    if (byte < 0x20 || (byte & 0xC0) == 0x80)
      continue;  // shifts, and the rest of a UTF-8 character
    // Returns before any later sequence is applied, so the look is the one in force when this
    // character was written.
    if (++column == spot.col) return look;
  }
  return look;
}

std::vector<std::vector<CellLook>> RowLooks(std::string_view colouredScreen) {
  // Starts with one row and adds another at each line feed, so a capture that ends in a line feed
  // has an empty last row: "a\nb\n" gives three.
  std::vector<std::vector<CellLook>> rows(1);
  CellLook look;
  for (std::size_t i = 0; i < colouredScreen.size(); ++i) {
    const auto byte = static_cast<unsigned char>(colouredScreen[i]);
    if (byte == '\n') {
      rows.emplace_back();
    } else if (byte == 0x1B && i + 1 < colouredScreen.size() && colouredScreen[i + 1] == '[') {
      const std::size_t end = colouredScreen.find_first_not_of("0123456789;", i + 2);
      if (end == std::string_view::npos) break;
      if (colouredScreen[end] == 'm')
        ApplySgr(look, std::string(colouredScreen.substr(i + 2, end - i - 2)));
      i = end;
    } else if (byte >= 0x20 && (byte & 0xC0) != 0x80) {
      rows.back().push_back(look);  // a character starts here
    }
  }
  return rows;
}
