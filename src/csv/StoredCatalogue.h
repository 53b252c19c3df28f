#pragma once
// The catalogue as the program would show it, read by a command that only
// looks at it.

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "csv/Command.h"
#include "csv/Loans.h"

// Reads the pair in folder ("" for the current one) into s without
// changing a file. Returns what stops it, in words, or "".
std::string ReadStoredCatalogue(const std::string& folder, Catalogue& s);

// The catalogue of a command and its loans, or false after saying on
// in.err what stops reading them.
bool ReadCollection(const Invocation& in, Catalogue& s, std::vector<Loan>& loans);
