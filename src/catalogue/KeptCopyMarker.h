#pragma once
// The marker that makes a folder in backups/ a kept copy: a small text file
// the save writes beside the copied pair, a format line first, then one
// "key=value" line for each field. Readers keep the fields they do not
// know, so that a later program may add some without breaking this one.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* KeptCopyMarkerName = "kept-copy";
inline constexpr std::string_view KeptCopyMarkerFormat = "cassadex kept copy 1";
// A marker is a few lines: anything larger is none of ours.
inline constexpr std::size_t KeptCopyMarkerMaxSize = 4096;

// The fields this program writes and reads.
inline constexpr const char* MarkerPair = "pair";          // PairChecksum of the copy, 8 hex digits
inline constexpr const char* MarkerSequence = "sequence";  // 1 for the first copy, then one up
inline constexpr const char* MarkerMade = "made";          // seconds since the epoch, UTC
// PairChecksum of the pair the save wrote over the copied one.
inline constexpr const char* MarkerReplacedBy = "replaced-by";

struct KeptCopyMarker {
  std::map<std::string, std::string> fields;

  std::optional<std::uint64_t> Number(const char* key) const;
  std::optional<std::uint32_t> Checksum(const char* key) const;
  void SetNumber(const char* key, std::uint64_t value) { fields[key] = std::to_string(value); }
  void SetChecksum(const char* key, std::uint32_t checksum);
};

std::string MarkerBytes(const KeptCopyMarker& marker);
// nullopt unless the bytes begin with the format line and every line after
// it is key=value with a key of letters, digits and '-', each key once.
std::optional<KeptCopyMarker> ParseMarker(std::string_view bytes);
