#pragma once
// What a hang-up keeps: the table as the user left it, written as a pair
// of catalogue files in a folder of its own named by date and time, in
// recovery/ beside the catalogue, or where that folder takes no new files,
// under cassadex/recovery/ in the state folder (Settings::stateHome). Never
// over the catalogue, never over an earlier pair. Beside the pair, its
// origin file names the catalogue's folder and the checksum of the pair on
// disk it was made from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

// Writes the pair for the catalogue in folder; returns the pair's folder.
// A failure is a RunTimeError.
std::string WriteRecoveryPair(const Catalogue& s, const std::string& folder,
                              const std::string& stateHome);

struct RecoveryPair {
  std::string path;          // the pair's folder
  std::int64_t written = 0;  // ns since the epoch
  // The checksum of the catalogue on disk when the pair was written; none
  // when its origin file does not say, or the catalogue did not read.
  std::optional<std::uint32_t> madeFrom;
};
// The pairs kept for the catalogue in folder, newest first.
std::vector<RecoveryPair> FindRecoveryPairs(const std::string& folder,
                                            const std::string& stateHome);

// The catalogue in a folder as the next start would find it.
struct CatalogueOnDisk {
  std::optional<std::uint32_t> checksum;  // none when it does not read
  std::int64_t written = 0;               // its last save, ns; 0 when none
};
CatalogueOnDisk ReadCatalogueOnDisk(const std::string& folder);

// A pair is older than the catalogue's last save when the catalogue is no
// longer the pair it was made from. Where either checksum is missing, file
// times decide, which may err when both fall in one clock tick.
bool OlderThanLastSave(const RecoveryPair& pair, const CatalogueOnDisk& catalogue);

// The line said at the end of a run while pairs wait.
std::string RecoveryWaitingMessage(const std::vector<RecoveryPair>& pairs);
