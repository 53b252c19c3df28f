#pragma once
// Headless Chromium on a page of the test's folder: its DOM after the
// page's script ran, a picture, a PDF, and what reached its console.

#include <string>
#include <vector>

struct BrowserRun {
  int status = -1;
  std::string out;      // the DOM with --dump-dom
  std::string console;  // the lines the page's console got: errors, policy violations
};

// Runs chromium --headless with the mode's arguments (for example
// {"--dump-dom"} or {"--screenshot=shot.png"}) on the file, with the
// fragment after '#' when one is given.
BrowserRun Chromium(const std::vector<std::string>& mode, const std::string& file,
                    const std::string& fragment = {});
