#pragma once
// cassadex-csv recover: the recovery copies a hang-up left, what each adds
// to or changes in the catalogue, and one of them made the catalogue.

#include <ostream>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "catalogue/Catalogue.h"

// The differences of a pair against the catalogue, movies by name: lines
// "adds NAME", "changes NAME", "drops NAME".
std::vector<std::string> PairDifferences(const Catalogue& pair, const Catalogue& catalogue);

// apply 0 lists the pairs, newest first; apply N makes pair N the
// catalogue, refusing one older than the catalogue's last save unless
// force.
int RecoverCommand(const std::string& folder, int apply, bool force, const Settings& settings,
                   std::ostream& out, std::ostream& err);
