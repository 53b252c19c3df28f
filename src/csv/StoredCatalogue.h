#pragma once
// The catalogue as the program would show it, read by a command that only
// looks at it.

#include <string>
#include <vector>

#include "base/RunTimeError.h"
#include "catalogue/Catalogue.h"
#include "csv/Command.h"
#include "csv/Loans.h"

// A pair from two saves, which no command reads: it ends the tool with the
// program's own report and status.
struct TornPairRefusal {
  RunTimeError error;
};

// Reads the pair in folder ("" for the current one) into s without
// changing a file. Returns what stops it, in words, or "". A torn pair is
// thrown as TornPairRefusal.
std::string ReadStoredCatalogue(const std::string& folder, Catalogue& s);

// The catalogue of a command and its loans, or false after saying on
// in.err what stops reading them.
bool ReadCollection(const Invocation& in, Catalogue& s, std::vector<Loan>& loans);
