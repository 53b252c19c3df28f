/*
 * Builds a Settings from environment variables fetched through the caller's lookup. Given turns an
 * unset variable into an empty string, so unset and empty are treated alike throughout.
 * outIsTerminal and toolPath keep their defaults here.
 */
#include "base/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace {

std::string Given(const EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup(name);
  return value != nullptr ? value : "";
}

std::optional<int> WholeNumber(const std::string& text) {
  int n = 0;
  // The number must use up the whole text: "12" gives 12, while "12x" leaves the x over and is
  // refused, as are "+3", "-1" and a value too large for int.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 0)
    return std::nullopt;
  return n;
}

MouseReports MouseOf(std::string value) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (value == "clicks") return MouseReports::Clicks;
  const bool off = value == "off" || value == "0" || value == "no" || value == "false";
  return off ? MouseReports::None : MouseReports::All;
}

}  // namespace

Settings ReadSettings(const EnvironmentLookup& lookup) {
  Settings s;
  s.printer = Given(lookup, "CASSADEX_PRINTER");
  s.printerCharset = Given(lookup, "CASSADEX_PRINTER_CHARSET");
  s.keptCopies = WholeNumber(Given(lookup, "CASSADEX_BACKUPS")).value_or(DefaultKeptCopies);
  const std::string state = Given(lookup, "XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is passed over as if it were unset.
  s.stateHome = !state.empty() && state[0] == '/' ? state : Given(lookup, "HOME") + "/.local/state";
  s.helpFile = Given(lookup, "CASSADEX_HELP");
  s.terminalType = Given(lookup, "TERM");
  s.mouse = MouseOf(Given(lookup, "CASSADEX_MOUSE"));
  s.noColour = !Given(lookup, "NO_COLOR").empty();
  s.screenReader = Given(lookup, "CASSADEX_SCREEN_READER") == "1";
  s.escDelayMs = WholeNumber(Given(lookup, "ESCDELAY"));
  if (const std::string tmp = Given(lookup, "TMPDIR"); !tmp.empty()) s.scratchFolder = tmp;
  return s;
}
