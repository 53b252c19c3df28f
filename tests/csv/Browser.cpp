/*
 * Runs headless Chromium through one shell command and collects what it leaves behind. The page's
 * output and the browser's log are redirected into a temporary folder that also holds the profile,
 * and only the log lines marked as console messages are kept.
 */
#include "csv/Browser.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/Shell.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

BrowserRun Chromium(const std::vector<std::string>& mode, const std::string& file,
                    const std::string& fragment) {
  const TempFolder folder(TempFolder::Place::Stay);
  const std::string profile = folder.path().string();
  const fs::path out = folder.path() / "out", err = folder.path() / "err";
  std::string command =
      "timeout 120 chromium --headless --disable-gpu --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--hide-scrollbars --enable-logging=stderr --v=0 --user-data-dir=" +
      Quoted(profile);
  // Its sandbox refuses to run as root, and is the one thing given up.
  if (geteuid() == 0) command += " --no-sandbox";
  for (const std::string& m : mode) command += " " + Quoted(m);
  // A relative name is resolved against the current folder, so that must still be the caller's
  // here.
  std::string url = "file://" + fs::absolute(file).string();
  if (!fragment.empty()) url += "#" + fragment;
  command += " " + Quoted(url) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) +
             " </dev/null";
  BrowserRun run;
  // This is the raw wait status, not an exit code: a timeout's 124 arrives as 124 * 256 = 31744.
  run.status = std::system(command.c_str());
  run.out = ReadWhole(out);
  std::istringstream lines(ReadWhole(err));
  for (std::string line; std::getline(lines, line);)
    if (line.find(":CONSOLE") != std::string::npos) run.console += line + "\n";
  return run;
}
