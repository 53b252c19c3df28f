#pragma once
// cassadex-csv tapes and stats: the shelf list by tape and the collection's
// statistics.

#include "csv/Command.h"

int TapesCommand(const Invocation& in);
int StatsCommand(const Invocation& in);
