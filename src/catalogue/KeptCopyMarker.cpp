/*
 * Turns a marker's fields into the text of its file and back, and reads numbers and checksums out
 * of them. ParseMarker accepts or refuses the text as a whole but judges no value; a value is
 * checked when Number or Checksum asks for it, so an odd value in an unknown field does no harm.
 */
#include "catalogue/KeptCopyMarker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t ChecksumDigits = 8;

bool IsKey(std::string_view key) {
  return !key.empty() && std::ranges::all_of(key, [](const char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  });
}

template <typename Number>
std::optional<Number> NumberFrom(const std::string& text, int base) {
  // The whole text must be one number: "12x" stops early, and a value too large for Number is an
  // error.
  Number n = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failed] = std::from_chars(text.data(), end, n, base);
  if (text.empty() || failed != std::errc() || stop != end) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::uint64_t> KeptCopyMarker::Number(const char* key) const {
  const auto at = fields.find(key);
  // An empty value may be indexed, as [0] of an empty std::string is '\0', which is no digit.
  if (at == fields.end() || !std::isdigit(static_cast<unsigned char>(at->second[0])))
    return std::nullopt;
  return NumberFrom<std::uint64_t>(at->second, 10);
}

std::optional<std::uint32_t> KeptCopyMarker::Checksum(const char* key) const {
  const auto at = fields.find(key);
  // The length is exact: "00001a2b" gives 6699, while "1a2b" is refused.
  if (at == fields.end() || at->second.size() != ChecksumDigits ||
      !std::isxdigit(static_cast<unsigned char>(at->second[0])))
    return std::nullopt;
  return NumberFrom<std::uint32_t>(at->second, 16);
}

void KeptCopyMarker::SetChecksum(const char* key, std::uint32_t checksum) {
  char text[ChecksumDigits + 1];
  std::snprintf(text, sizeof text, "%08x", checksum);
  fields[key] = text;
}

std::string MarkerBytes(const KeptCopyMarker& marker) {
  std::string bytes(KeptCopyMarkerFormat);
  bytes += '\n';
  // The map yields its keys in sorted order, so equal fields give equal bytes.
  for (const auto& [key, value] : marker.fields) bytes += key + "=" + value + "\n";
  return bytes;
}

std::optional<KeptCopyMarker> ParseMarker(std::string_view bytes) {
  if (bytes.size() > KeptCopyMarkerMaxSize) return std::nullopt;
  const std::size_t first = bytes.find('\n');
  if (first == std::string_view::npos || bytes.substr(0, first) != KeptCopyMarkerFormat)
    return std::nullopt;
  KeptCopyMarker marker;
  for (std::string_view rest = bytes.substr(first + 1); !rest.empty();) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // The first '=' ends the key, so a value may contain more of them: "a=b=c" gives a the value
    // "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !IsKey(line.substr(0, equals))) return std::nullopt;
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    // emplace keeps the first value and reports false for a repeated key, which refuses the
    // marker.
    if (!marker.fields.emplace(line.substr(0, equals), line.substr(equals + 1)).second)
      return std::nullopt;
  }
  return marker;
}
