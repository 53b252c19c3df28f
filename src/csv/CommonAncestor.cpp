/*
 * Finds where two chains of saves meet. Starting from each of the two checksums, a breadth-first
 * walk follows the replacedBy links backwards and notes how many steps away each checksum is. The
 * copy in both walks with the smallest sum of steps is returned.
 */
#include "csv/CommonAncestor.h"

#include <deque>
#include <map>

namespace {

// Each pair the chain reaches from `from`, with the number of saves back.
std::map<std::uint32_t, int> Ancestors(const std::vector<KeptCopy>& copies, std::uint32_t from) {
  std::map<std::uint32_t, int> depth{{from, 0}};
  std::deque<std::uint32_t> next{from};
  while (!next.empty()) {
    const std::uint32_t pair = next.front();
    next.pop_front();
    // emplace refuses a checksum already noted, so the first and shortest depth stays and links
    // that form a circle still end.
    for (const KeptCopy& copy : copies)
      if (copy.replacedBy == pair && depth.emplace(copy.checksum, depth[pair] + 1).second)
        next.push_back(copy.checksum);
  }
  return depth;
}

}  // namespace

std::optional<KeptCopy> CommonAncestor(const std::vector<KeptCopy>& copies, std::uint32_t ours,
                                       std::uint32_t theirs) {
  const std::map<std::uint32_t, int> fromOurs = Ancestors(copies, ours);
  const std::map<std::uint32_t, int> fromTheirs = Ancestors(copies, theirs);
  std::optional<KeptCopy> best;
  int bestSaves = 0;
  // Copies come newest first: a tie keeps the newest.
  for (const KeptCopy& copy : copies) {
    const auto o = fromOurs.find(copy.checksum);
    const auto t = fromTheirs.find(copy.checksum);
    if (o == fromOurs.end() || t == fromTheirs.end()) continue;
    // A copy 1 and 2 saves away (3) loses to one 2 and 0 away (2).
    if (!best || o->second + t->second < bestSaves) {
      best = copy;
      bestSaves = o->second + t->second;
    }
  }
  return best;
}
