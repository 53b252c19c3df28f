/*
 * Finds out what the machine can run by trying it in the shell and looking at the exit status.
 */
#include "support/Tools.h"

#include "support/Shell.h"

bool HasProgram(const std::string& name) {
  return Shell("command -v " + Quoted(name) + " >/dev/null 2>&1") == 0;
}

std::string MissingTool(const std::string& what) {
  return "missing tool: " + what + ", which make test installs";
}

std::string WhyStraceCannotRun() {
  if (!HasProgram("strace")) return MissingTool("strace");
  // Being installed is not enough, so a trivial command is traced.
  if (Shell("strace -o /dev/null true >/dev/null 2>&1") != 0)
    return "strace cannot trace here: ptrace is not allowed";
  return "";
}
