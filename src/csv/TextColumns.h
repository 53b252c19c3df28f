#pragma once
// Output for a person at a terminal: UTF-8 texts lined up in columns.

#include <string>
#include <vector>

// How many columns a UTF-8 text takes: one a character.
std::size_t Width(const std::string& utf8);

// The text padded with blanks to width columns.
std::string Padded(const std::string& utf8, std::size_t width);

// Each row on a line, its cells lined up, two blanks between columns; the
// last cell of a row is not padded.
std::string Columns(const std::vector<std::vector<std::string>>& rows);
