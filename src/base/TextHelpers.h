#pragma once
// Fixed-width and upper-case forms of a text, as screens, paper and the
// companion tool's columns show it.

#include <string>
#include <string_view>

// The text followed by fill characters up to width, or its first width
// characters.
std::string PadToWidth(std::string_view text, int width, char fill);
// A copy with a..z changed to A..Z and every other byte unchanged.
std::string UpperText(std::string_view text);
