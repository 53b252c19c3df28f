#pragma once
// The day a command judges loans by: --today DAY, or the local day.

#include <string>

#include "csv/Command.h"

// The day of --today, or the local day; "" after saying it is no day.
std::string TodayOf(const Invocation& in);
