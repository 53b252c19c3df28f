#pragma once
// The catalogue page's one style sheet and one script, inline in it; the
// page's policy allows these two and nothing else.

#include <cstddef>
#include <string>

// The movie table comes in bodies of this many rows: a phone lays out only
// the bodies on screen, and hiding them all for a search is a few steps,
// not one a movie.
inline constexpr std::size_t RowsABody = 50;

std::string PageStyle();
// Sorts, filters and searches the table, from the URL's fragment and the
// search box.
std::string PageScript();
