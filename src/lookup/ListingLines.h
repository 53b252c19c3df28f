#pragma once
// The two text lines of a movie in a listing, on the screen and on paper
// alike; they differ only in the gap before the run time.

#include <string>

#include "catalogue/MovieRec.h"

// Name, type and tape filled with full stops, then the comment as stored.
std::string ListingNameLine(const MovieRec& movie);
// The three stars, the rating and the run time in fixed columns, with
// runTimeGap blanks between rating and run time.
std::string ListingStarsLine(const MovieRec& movie, int runTimeGap);
