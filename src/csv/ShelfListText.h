#pragma once
// The shelf list as text: for a person at a terminal, and for the printer
// in the form of the printed catalogue.

#include <string>
#include <vector>

#include "csv/ShelfList.h"

// "2 movies, 254 minutes (4:14)", and for how many when not for all.
std::string TapeFigures(const ShelfTape& t);

// "lent to Ann since 2026-02-01, due 2026-02-14"; without "to" for no who.
std::string LoanWords(const Loan& loan, const std::string& who);

// UTF-8: each tape on a line of its own with its figures and loan, its
// movies under it, names and run times in columns.
std::string ShelfListForPerson(const std::vector<ShelfTape>& tapes);

// Code page 437 bytes for the printer: the title, the header, a line per
// movie (tape, name and run time filled with full stops as the printed
// listing fills them) and a total line per tape, CR LF line ends, a form
// feed and the header again after every 57 lines, as the printed
// catalogue's pages of 19 movies of three lines; last the number of tapes
// and a form feed.
std::string PrintedShelfList(const std::vector<ShelfTape>& tapes);
