#include "lookup/ListingLines.h"

#include "screen/Toolkit.h"

std::string ListingNameLine(const MovieRec& movie) {
  std::string line = PadToWidth(movie.Name.view(), 43, '.');
  line += PadToWidth(movie.Type.view(), 11, '.');
  line += PadToWidth(movie.Tape.view(), 7, '.');
  line += movie.Comment.view();
  return line;
}

std::string ListingStarsLine(const MovieRec& movie, int runTimeGap) {
  std::string line = PadToWidth(movie.Star1.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Star2.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Star3.view(), 18, ' ');
  line += "  " + PadToWidth(movie.Rating.view(), 6, ' ');
  line += std::string(static_cast<std::size_t>(runTimeGap), ' ');
  line += PadToWidth(movie.RunTime.view(), 12, ' ');
  return line;
}
