/*
 * Answers a command's questions about its options by scanning them in the order given, and words
 * the hint after a wrong usage.
 */
#include "csv/Command.h"

#include <algorithm>

#include "csv/ToolStatus.h"

// Options are stored under their row's name, so ask for that one and not for its alias.
bool Invocation::Has(std::string_view option) const {
  return std::ranges::any_of(options, [&](const auto& entry) { return entry.first == option; });
}

std::string Invocation::Value(std::string_view option) const {
  std::string last;
  for (const auto& [name, value] : options)
    if (name == option) last = value;
  return last;
}

std::vector<std::string> Invocation::Values(std::string_view option) const {
  std::vector<std::string> all;
  for (const auto& [name, value] : options)
    if (name == option) all.push_back(value);
  return all;
}

int WrongUsage(std::ostream& err, std::string_view command, std::string_view why) {
  err << ToolName << ": " << why << "\nTry '" << ToolName << " "
      << (command.empty() ? std::string() : std::string(command) + " ") << "--help'.\n";
  return StatusUsage;
}
