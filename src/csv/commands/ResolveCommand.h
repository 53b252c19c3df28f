#pragma once
// Conflict copies a file sync tool left of the pair, merged back in: the
// kept copy both sides came from is found by the checksums in the
// markers, the merge is merge's, and the copies then go into backups/ so
// that the sync tool does not bring them back.

#include <optional>
#include <ostream>
#include <string>

#include "csv/MergeCatalogues.h"

struct ResolveRequest {
  std::string folder;
  std::optional<Side> prefer;
  int keptCopies;
};

int ResolveCommand(const ResolveRequest& r, std::ostream& out, std::ostream& err);
