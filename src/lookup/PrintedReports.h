#pragma once
// The printed catalogue, the printed match listing and the single-movie
// sheet, with the form-feed question every report ends with.

#include <cstdint>

#include "ui/Program.h"

void PrintListHeader(Program& p);
// The movie's three lines; after every 19th movie since LineCount was 0,
// a form feed and a fresh header.
void PrintListEntry(Program& p, std::int16_t slot);
void PrintAllMovies(Program& p);
// The nine fields of slot CurrentIndex under their labels.
void PrintMovieSheet(Program& p);
void AskFormFeed(Program& p);
// The main menu's P: asks, and prints the catalogue on Y.
void AskPrintAll(Program& p);
