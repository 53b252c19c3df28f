#pragma once
// Headless Chromium driven through its debugging protocol over a pipe
// (--remote-debugging-pipe): one page, sized as a device, its processor
// slowed, and expressions evaluated in it. Every wait is bounded.

#include <sys/types.h>

#include <string>

#include "support/TempFolder.h"

class DevToolsPage {
 public:
  // Starts the browser with a page of width x height CSS pixels, as a
  // phone when mobile. ok() is false when it could not.
  DevToolsPage(int width, int height, bool mobile);
  ~DevToolsPage();
  DevToolsPage(const DevToolsPage&) = delete;
  DevToolsPage& operator=(const DevToolsPage&) = delete;

  bool ok() const { return ok_; }
  // Opens the file, with the fragment after '#' when one is given, and
  // waits for its load.
  bool Open(const std::string& file, const std::string& fragment = {});
  // Slows the page's processor: rate 4 runs it four times slower.
  bool Throttle(double rate);
  // The value of a JavaScript expression that gives a string; "" on a
  // failure, said in problem().
  std::string Evaluate(const std::string& expression);
  const std::string& problem() const { return problem_; }

 private:
  // Sends a method with its JSON parameters, in the page's session unless
  // browser; the whole answer, or "" after setting problem_.
  std::string Call(const std::string& method, const std::string& params, bool browser = false);

  pid_t child_ = -1;
  int toBrowser_ = -1, fromBrowser_ = -1;
  int lastId_ = 0;
  const TempFolder profile_{TempFolder::Place::Stay};  // removed once the browser has ended
  std::string session_, pending_, problem_;
  bool ok_ = false;
};

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
