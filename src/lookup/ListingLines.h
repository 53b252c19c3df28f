#pragma once
// A movie's three lines in a listing and the page rule after them, on the
// screen and on paper alike: the two differ in the gap before the run
// time, where a line goes and how a page ends.

#include <cstdint>
#include <string_view>

#include "app/Program.h"

struct ListingMedium {
  int runTimeGap;  // blanks between rating and run time
  int pageLines;   // a page ends once LineCount reaches it
  void (*writeLine)(Program&, std::string_view);
  void (*endPage)(Program&);
};

// Name, type and tape filled with full stops, then the comment as stored;
// the three stars, the rating and the run time in fixed columns; an empty
// line. Then LineCount grows by three and, at the page's end, endPage runs
// and LineCount starts again from 0.
void WriteListEntry(Program& p, std::int16_t slot, const ListingMedium& medium);
