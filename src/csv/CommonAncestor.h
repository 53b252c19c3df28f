#pragma once
// The kept copy two pairs both came from, found by the checksums in the
// copies' markers alone: each copy names its own pair and the pair that
// replaced it, so the copies of two machines sharing backups/ chain each
// pair back through the saves that made it.

#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/KeptCopies.h"

// The copy nearest to both (the fewest saves from it to each, then the
// newest), or nullopt when their chains never meet at a kept copy.
std::optional<KeptCopy> CommonAncestor(const std::vector<KeptCopy>& copies, std::uint32_t ours,
                                       std::uint32_t theirs);
