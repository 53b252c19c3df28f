#pragma once
// Days as the loans keep them: YYYY-MM-DD, which sorts as text.

#include <string>
#include <string_view>

// A day of the calendar written YYYY-MM-DD, from 0001-01-01 on.
bool IsDate(std::string_view text);

// The local day today.
std::string Today();
