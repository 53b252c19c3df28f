#include "ui/HelpFileSearch.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsThere(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

}  // namespace

std::optional<fs::path> FindHelpFile(const char* setting, const fs::path& program) {
  if (setting != nullptr && *setting != '\0') return fs::path(setting);
  if (IsThere("vcr.hlp")) return fs::path("vcr.hlp");
  if (program.empty()) return std::nullopt;
  const fs::path installed =
      (program.parent_path() / ".." / "share" / "cassadex" / "vcr.hlp").lexically_normal();
  if (IsThere(installed)) return installed;
  return std::nullopt;
}

fs::path RunningProgram() {
  std::error_code unknown;
  // A program replaced while it runs reads "/usr/bin/cassadex (deleted)":
  // its folder is still the right one.
  fs::path program = fs::read_symlink("/proc/self/exe", unknown);
  return unknown ? fs::path() : program;
}
