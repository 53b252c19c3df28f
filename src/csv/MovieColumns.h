#pragma once
// The CSV columns of a movie: one per field, in card order, under names a
// spreadsheet formula can use.

#include <array>
#include <string>
#include <string_view>

#include "catalogue/MovieFields.h"
#include "catalogue/MovieRec.h"

inline constexpr std::array<std::string_view, FieldCount> ColumnNames = {
    "Name", "Type", "Tape", "Comment", "Star1", "Star2", "Star3", "Rating", "RunTime"};

// The field a column heading names, capitals and small letters alike; -1
// when it names none.
int ColumnField(std::string_view heading);

// "Name,Type,...,RunTime", for messages.
std::string KnownColumns();

// Headings the same but for capitals and small letters.
bool SameHeading(std::string_view a, std::string_view b);

// A movie as a message names it: "Alien" (tape 12), in UTF-8.
std::string ShownMovie(const MovieRec& m);

// The most characters the column's field holds.
std::size_t ColumnLength(int field);
