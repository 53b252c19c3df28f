/*
 * Runs a headless Chromium as a child process and drives one page in it over two pipes, with a
 * zero byte ending each message. The constructor starts the browser, makes a page, attaches a
 * session to it and sets its size; ok_ turns true only once those steps have been answered. Open,
 * Throttle and Evaluate all go through Call, which sends one command and reads until the answer
 * with the same id arrives. On a failure Call returns an empty string and leaves the reason in
 * problem_.
 */
#include "csv/DevTools.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto AnswerWait = std::chrono::seconds(60);

// The value after "key": in a JSON answer, read as a string when quoted.
std::string ValueOf(const std::string& json, const std::string& key) {
  // The first match in the text wins, at whatever depth it lies. The quotes and the colon add
  // three characters to the key, so "value": is skipped as 5 + 3 = 8.
  std::size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return {};
  at += key.size() + 3;
  if (at >= json.size()) return {};
  if (json[at] != '"') {
    // A bare value ends at the next comma or brace, so "value":true} gives true. This suits
    // numbers and booleans, not objects or arrays.
    const std::size_t end = json.find_first_of(",}", at);
    return json.substr(at, end - at);
  }
  std::string value;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] != '\\' || at + 1 >= json.size()) {
      value += json[at];
      continue;
    }
    const char e = json[++at];
    if (e == 'n')
      value += '\n';
    else if (e == 't')
      value += '\t';
    else if (e == 'u' && at + 4 < json.size()) {
      // The four hex digits become one, two or three bytes of UTF-8: 00e9 is 0xE9, whose upper
      // bits give 0xC3 and whose lower six give 0xA9.
      const auto code = static_cast<unsigned>(std::stoul(json.substr(at + 1, 4), nullptr, 16));
      at += 4;
      if (code < 0x80)
        value += static_cast<char>(code);
      else if (code < 0x800) {
        value += static_cast<char>(0xC0 | (code >> 6));
        value += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        value += static_cast<char>(0xE0 | (code >> 12));
        value += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        value += static_cast<char>(0x80 | (code & 0x3F));
      }
    } else
      value += e;
  }
  return value;
}

}  // namespace

// The test for control bytes needs the unsigned value: where char is signed, the bytes of a UTF-8
// letter are negative and would count as below 0x20. They are copied unchanged.
std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

DevToolsPage::DevToolsPage(int width, int height, bool mobile) {
  // The child reads commands from in and writes its answers to out.
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    problem_ = "no pipes";
    return;
  }
  const std::string profileArgument = "--user-data-dir=" + profile_.path().string();
  child_ = fork();
  if (child_ == 0) {
    // The protocol's pipe: commands on descriptor 3, answers on 4.
    dup2(in[0], 3);
    dup2(out[1], 4);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    // The child must not keep copies of the parent's pipe ends: while it held a write end of its
    // own command pipe, it would not see that pipe close.
    for (int fd = 5; fd < 64; ++fd) close(fd);
    // The timeout command ends the browser after 300 seconds even if the destructor never runs.
    std::vector<const char*> argv = {"timeout",
                                     "300",
                                     "chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--hide-scrollbars",
                                     "--remote-debugging-pipe",
                                     profileArgument.c_str()};
    // Its sandbox refuses to run as root, and is the one thing given up.
    if (geteuid() == 0) argv.push_back("--no-sandbox");
    argv.push_back("about:blank");
    argv.push_back(nullptr);
    // execvp returns only when it fails. _exit then leaves without running the exit handlers and
    // stream flushes copied from the parent.
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  // With the parent's copy of the write end closed, read reports the end of the pipe once the
  // browser is gone.
  close(in[0]);
  close(out[1]);
  toBrowser_ = in[1];
  fromBrowser_ = out[0];
  if (child_ < 0) {
    problem_ = "no child";
    return;
  }
  // No session exists yet, so these two calls address the browser itself. The flat attachment lets
  // later commands reach the page by the sessionId in the message.
  const std::string target = Call("Target.createTarget", R"({"url":"about:blank"})", true);
  const std::string targetId = ValueOf(target, "targetId");
  if (targetId.empty()) return;
  const std::string attached =
      Call("Target.attachToTarget", R"({"targetId":")" + targetId + R"(","flatten":true})", true);
  session_ = ValueOf(attached, "sessionId");
  if (session_.empty()) return;
  const std::string metrics =
      "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
      R"(,"deviceScaleFactor":1,"mobile":)" + (mobile ? "true" : "false") + "}";
  ok_ = !Call("Emulation.setDeviceMetricsOverride", metrics).empty() &&
        !Call("Runtime.enable", "{}").empty();
}

DevToolsPage::~DevToolsPage() {
  if (toBrowser_ >= 0) close(toBrowser_);
  if (fromBrowser_ >= 0) close(fromBrowser_);
  if (child_ > 0) {
    // The signal goes to timeout, which passes it on to the browser. The wait comes before the
    // members are destroyed, so profile_ outlives the child.
    kill(child_, SIGTERM);
    waitpid(child_, nullptr, 0);
  }
}

std::string DevToolsPage::Call(const std::string& method, const std::string& params, bool browser) {
  const int id = ++lastId_;
  std::string message = "{\"id\":" + std::to_string(id) + ",";
  if (!browser) message += R"("sessionId":")" + session_ + "\",";
  message += R"("method":")" + method + R"(","params":)" + params + "}";
  message += '\0';
  // write may take only part of a long message, so the rest is sent in further rounds.
  for (std::size_t sent = 0; sent < message.size();) {
    const ssize_t n = write(toBrowser_, message.data() + sent, message.size() - sent);
    if (n <= 0) {
      problem_ = method + ": the browser is gone";
      return {};
    }
    sent += static_cast<std::size_t>(n);
  }
  // Answers start with their id; events, which come between, never do.
  const std::string start = "{\"id\":" + std::to_string(id) + ",";
  const auto until = std::chrono::steady_clock::now() + AnswerWait;
  for (;;) {
    // One read can bring several messages or part of one. What follows the last zero byte stays in
    // pending_ for the next read, and whole messages after the answer stay for the next call.
    for (std::size_t end; (end = pending_.find('\0')) != std::string::npos;) {
      std::string one = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!one.starts_with(start)) continue;
      // An error counts only as the key right after the id, so the same word deeper in a result is
      // not taken for a failure.
      if (one.find("\"error\":") == start.size()) {
        problem_ = method + ": " + one;
        return {};
      }
      return one;
    }
    // The time left is worked out anew in each round, so a stream of events cannot push the
    // deadline back.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd p{fromBrowser_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      problem_ = method + ": no answer";
      return {};
    }
    char buffer[65536];
    const ssize_t n = read(fromBrowser_, buffer, sizeof buffer);
    if (n <= 0) {
      problem_ = method + ": the browser is gone";
      return {};
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool DevToolsPage::Open(const std::string& file, const std::string& fragment) {
  std::string url = "file://" + fs::absolute(file).string();
  if (!fragment.empty()) url += "#" + fragment;
  if (Call("Page.navigate", "{\"url\":" + JsonString(url) + "}").empty()) return false;
  const auto until = std::chrono::steady_clock::now() + AnswerWait;
  // The blank page before it is complete too: wait for this one.
  const std::string loaded =
      "location.href === " + JsonString(url) + " && document.readyState === 'complete'";
  // The navigation is answered before the page has finished loading, hence the polling. The
  // boolean comes back unquoted, and ValueOf gives it as the text true.
  while (Evaluate(loaded) != "true") {
    if (!problem_.empty() || std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool DevToolsPage::Throttle(double rate) {
  return !Call("Emulation.setCPUThrottlingRate", "{\"rate\":" + std::to_string(rate) + "}").empty();
}

std::string DevToolsPage::Evaluate(const std::string& expression) {
  const std::string answer =
      Call("Runtime.evaluate", "{\"expression\":" + JsonString(expression) +
                                   R"(,"returnByValue":true,"awaitPromise":true})");
  // A thrown exception arrives as an ordinary result, not as a protocol error, so Call does not
  // notice it.
  if (answer.find("\"exceptionDetails\"") != std::string::npos) {
    problem_ = "the expression threw: " + answer;
    return {};
  }
  return ValueOf(answer, "value");
}
