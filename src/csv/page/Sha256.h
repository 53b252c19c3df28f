#pragma once
// SHA-256 (FIPS 180-4), for the page's policy to name its own style and
// script by their hash.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The digest in base64, as a policy's 'sha256-...' source wants it.
std::string Sha256Base64(std::string_view bytes);
