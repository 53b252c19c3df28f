#pragma once
// Where the help pages are read from, so that a program started in any
// folder, installed under any prefix or unpacked anywhere, finds its own.

#include <filesystem>
#include <optional>

// In this order: the file the setting names (CASSADEX_HELP; empty is unset),
// whether it is there or not; vcr.hlp in the working folder; the one
// installed beside the program, ../share/cassadex/vcr.hlp from the folder
// of its file. Only whether a file is there decides: one there that cannot
// be read still gives its error when it is read. Nothing when none is.
std::optional<std::filesystem::path> FindHelpFile(const char* setting,
                                                  const std::filesystem::path& program);

// The running program's own file; empty when the system does not say.
std::filesystem::path RunningProgram();
