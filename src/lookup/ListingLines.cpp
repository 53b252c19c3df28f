/*
 * Builds a movie's text lines from its record, hands them to the medium's function pointers and
 * counts them in the shared LineCount, so one routine serves screen and paper.
 */
#include "lookup/ListingLines.h"

#include <string>

#include "screen/Toolkit.h"

namespace {

constexpr int LinesPerEntry = 3;

std::string NameLine(const MovieRec& movie) {
  std::string line = PadToWidth(movie.Name.view(), 43, '.');
  line += PadToWidth(movie.Type.view(), 11, '.');
  line += PadToWidth(movie.Tape.view(), 7, '.');
  line += movie.Comment.view();
  return line;
}

// The line takes 66 columns before the gap and 12 after it, so a gap of 1 makes 79.
std::string StarsLine(const MovieRec& movie, int runTimeGap) {
  std::string line = PadToWidth(movie.Star1.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Star2.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Star3.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Rating.view(), 6, ' ');
  line += std::string(static_cast<std::size_t>(runTimeGap), ' ');
  line += PadToWidth(movie.RunTime.view(), 12, ' ');
  return line;
}

}  // namespace

void WriteListEntry(Program& p, std::int16_t slot, const ListingMedium& medium) {
  const MovieRec& movie = p.state.Movies[slot];
  medium.writeLine(p, NameLine(movie));
  medium.writeLine(p, StarsLine(movie, medium.runTimeGap));
  medium.writeLine(p, {});
  p.state.LineCount = static_cast<std::int16_t>(p.state.LineCount + LinesPerEntry);
  // A count in steps of three can pass the limit: pageLines 20 ends the page at 21, 55 at 57.
  if (p.state.LineCount >= medium.pageLines) {
    medium.endPage(p);
    p.state.LineCount = 0;
  }
}
