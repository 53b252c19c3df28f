#pragma once
// The kept copies of earlier saves from the command line: listed, and one
// made the catalogue again.

#include <ostream>
#include <string>

// Lists the kept copies of the pair in folder, @1 the newest, with their
// time and their count of movies. Returns the exit status.
int BackupsCommand(const std::string& folder, std::ostream& out, std::ostream& err);

// Makes kept copy `copy` (@N) the catalogue in folder with the program's
// save, so that the pair it replaces is kept in turn. Returns the exit
// status.
int RestoreCommand(const std::string& folder, const std::string& copy, int keptCopies,
                   std::ostream& out, std::ostream& err);
