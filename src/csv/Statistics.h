#pragma once
// The collection's figures: how many movies of each type, rating and star,
// how many tapes and how full, the run time, the fields left empty and the
// tapes out on loan.

#include <array>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/MovieFields.h"
#include "csv/Loans.h"

struct TextCount {
  std::string text;  // code page 437 bytes, as first spelt in slot order
  int count = 0;
};

struct CollectionStatistics {
  int movies = 0;
  // Texts told apart as the look-ups tell them (letters a-z without case),
  // empty ones left out; the most often first, then in byte order.
  std::vector<TextCount> byType, byRating, byStar;  // a star counts once a movie
  int tapes = 0;                                    // with a label
  int noTape = 0;                                   // movies on none
  int timed = 0;                                    // movies whose run time reads as minutes
  long minutes = 0;
  int unread = 0;  // run times, not empty, that do not
  std::array<int, FieldCount> empty{};
  int tapesOut = 0;
};

CollectionStatistics Statistics(const Catalogue& s, const std::vector<Loan>& loans);

// One figure of the statistics' tables: "Type", "Drama", "5".
struct Figure {
  std::string section, key, value;  // UTF-8
};
std::vector<Figure> Figures(const CollectionStatistics& stats);

// The figures under their sections' names, keys and values in columns.
std::string FiguresForPerson(const std::vector<Figure>& figures);
// One CSV table with the columns section, key, value.
std::string FiguresCsv(const std::vector<Figure>& figures);
