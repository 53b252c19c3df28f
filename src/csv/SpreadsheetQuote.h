#pragma once
// The guard against formula injection in CSV: a field a spreadsheet would
// take for a formula is written after a ' and read back without it.

#include <string>
#include <string_view>

// The field with a leading ' when it begins with = + - @ tab or carriage
// return, after any 's of its own (so that those come back too).
std::string QuotedForSpreadsheet(std::string_view field);

// Undoes QuotedForSpreadsheet: one ' off a field that it would have quoted.
std::string UnquotedFromSpreadsheet(std::string_view field);
