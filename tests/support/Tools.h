#pragma once
// The programs the tests run that the build does not make. `make test`
// installs each one, so a test that finds one missing skips with the words
// of MissingTool, which fail the run: a test that never ran proves nothing.

#include <string>

// On the PATH, as the shell finds it.
bool HasProgram(const std::string& name);
// The reason a test skips with when what it needs is not installed.
std::string MissingTool(const std::string& what);
// Why strace cannot inject faults here, or "" when it can.
std::string WhyStraceCannotRun();
