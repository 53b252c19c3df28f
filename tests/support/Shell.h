#pragma once
// The shell commands tests run, and the files they read back.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Runs a command with sh; its exit status, or -1 when it did not exit.
int Shell(const std::string& command);
// A word quoted for sh.
std::string Quoted(std::string_view word);
std::string ReadWhole(const std::filesystem::path& file);
// Every file below root that is not a folder, as paths from root, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& root);
