#pragma once
// Fixed-width, wrapped and upper-case forms of a text, as screens, paper
// and the companion tool's columns show it.

#include <string>
#include <string_view>
#include <vector>

// The text followed by fill characters up to width, or its first width
// characters.
std::string PadToWidth(std::string_view text, int width, char fill);
// The text in lines of at most width characters, broken at blanks where
// a line has one, else within a word.
std::vector<std::string> WrapToWidth(std::string_view text, int width);
// A copy with a..z changed to A..Z and every other byte unchanged.
std::string UpperText(std::string_view text);
