#include "catalogue/ConflictCopies.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "catalogue/PairFiles.h"
#include "catalogue/PairRecord.h"

namespace fs = std::filesystem;

namespace {

struct ConflictName {
  std::string original;  // the name the copy is a copy of
  std::string source;
};

// Syncthing's DATE-TIME is the time of the conflict and DEVICE the first
// seven characters of the losing device's ID; other tools put an owner's
// name, a date and sometimes a time in the brackets.
std::optional<ConflictName> ParseConflictName(const std::string& name) {
  static const std::regex syncthing(R"(^(.+)\.sync-conflict-\d{8}-\d{6}-([A-Z0-9]+)(\.[^.]+)$)");
  static const std::regex bracketed(R"(^(.+) \((.*)conflicted copy[^)]*\)(\.[^.]+)$)");
  std::smatch m;
  if (std::regex_match(name, m, syncthing)) return ConflictName{m[1].str() + m[3].str(), m[2]};
  if (std::regex_match(name, m, bracketed)) {
    std::string owner = m[2].str();
    while (!owner.empty() && owner.back() == ' ') owner.pop_back();
    return ConflictName{m[1].str() + m[3].str(), owner.empty() ? "a sync tool" : owner};
  }
  return std::nullopt;
}

}  // namespace

std::vector<ConflictPair> FindConflictCopies(const std::string& folder) {
  std::map<std::string, std::vector<std::string>> records, counts, pairRecords;
  std::error_code failed;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, failed), end;
       !failed && entry != end; entry.increment(failed)) {
    std::error_code ignored;
    if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored)) continue;
    const std::string name = entry->path().filename().string();
    const auto parsed = ParseConflictName(name);
    if (!parsed) continue;
    const std::string& source = parsed->source;
    if (parsed->original == RecordsFileName)
      records[source].push_back(name);
    else if (parsed->original == CountFileName)
      counts[source].push_back(name);
    else if (parsed->original == PairRecordFileName)
      pairRecords[source].push_back(name);
  }
  std::vector<ConflictPair> found;
  for (const auto& entry : records) counts[entry.first];
  for (auto& [source, c] : counts) {
    std::vector<std::string>& r = records[source];
    std::vector<std::string>& others = pairRecords[source];
    std::sort(r.begin(), r.end());
    std::sort(c.begin(), c.end());
    std::sort(others.begin(), others.end());
    // Each save of the losing side leaves one copy of each file it
    // changed: taken in turn, the first pair carries the pair records.
    for (std::size_t k = 0; k < std::max(r.size(), c.size()); ++k)
      found.push_back({source, k < r.size() ? r[k] : "", k < c.size() ? c[k] : "",
                       k == 0 ? others : std::vector<std::string>{}});
  }
  return found;
}

std::string ConflictCopiesWaitingMessage(const std::vector<ConflictPair>& pairs) {
  const ConflictPair& first = pairs.front();
  return "cassadex: conflict copies of the catalogue from a file sync wait, such as " +
         (first.records.empty() ? first.count : first.records) +
         "; cassadex-csv resolve merges them in";
}
