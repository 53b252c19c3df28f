#pragma once
// The catalogue page's one style sheet and one script, inline in it; the
// page's policy allows these two and nothing else.

#include <array>
#include <cstddef>
#include <string>

#include "catalogue/MovieFields.h"

// The movie table comes in bodies of RowsABody rows, the first of a
// screenful: a screen lays out only the bodies on it, and a key that
// gives a hidden table back shows its first body alone until typing
// stops. A key draws the best RowsAKey of a search's answers in its own
// frame, as each row drawn lengthens it, and the rest of a phone's
// screenful, RowsAtOnce, in the next; the rest come in bodies of as many
// once typing stops: more would keep the next key waiting. A screenful
// and a body are even, so that the stripes run on from body to body.
inline constexpr std::size_t RowsAKey = 4, RowsAtOnce = 8, RowsABody = 50;

// The letters of the longest word of each column, the nine fields then
// the loan (the borrower's name whole), which share a wide screen's width.
using ColumnLetters = std::array<std::size_t, FieldCount + 1>;

std::string PageStyle(const ColumnLetters& longestWords);
// Sorts, filters and searches the table, from the URL's fragment and the
// search box.
std::string PageScript();
