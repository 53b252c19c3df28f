#pragma once
// cassadex-csv lend, return and loans: the tapes out, kept in loans.csv
// beside the catalogue.

#include <string>
#include <vector>

#include "csv/Command.h"

int LendCommand(const Invocation& in);
int ReturnCommand(const Invocation& in);
int LoansCommand(const Invocation& in);

// For check: a loans file that cannot be read, and each tape out that no
// movie of the catalogue is on any more.
std::vector<std::string> CheckLoans(const std::string& folder);
