/*
 * Fills a catalogue with random but repeatable movies. Both generators start from fixed seeds, and
 * each value is a raw draw reduced by modulo, so the result depends on the number and order of the
 * draws: a field added or moved changes the values drawn after it.
 */
#include "common/MadeUpCatalogue.h"

#include <initializer_list>
#include <iterator>

// Uses one draw for the word count, one for each word and one for the number, so "Lost City 42"
// takes four. Words and whole names may repeat.
std::string RandomName(std::mt19937& random) {
  static const char* const words[] = {"The",  "Last", "Night", "of",    "Return", "Star",  "City",
                                      "Blue", "Dark", "Love",  "War",   "King",   "Lost",  "Red",
                                      "Man",  "Time", "Sea",   "Ghost", "Big",    "Little"};
  std::string name;
  const int count = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < count; ++i) {
    if (!name.empty()) name += ' ';
    name += words[random() % std::size(words)];
  }
  return name + " " + std::to_string(random() % 100);
}

namespace {

// Takes exactly one draw, whichever choice comes out; the list must not be empty.
std::string Pick(std::mt19937& random, std::initializer_list<const char*> choices) {
  return *(choices.begin() + random() % choices.size());
}

}  // namespace

ProgramState MadeUpCatalogue(int count) {
  // The names come from a generator of their own, so that they do not
  // depend on how the other fields are made.
  std::mt19937 names(7), fields(11);
  ProgramState s;
  AllocateCatalogue(s);
  for (int slot = 1; slot <= count; ++slot) {
    MovieRec& m = s.Movies[slot];
    m.Name.assign(RandomName(names));
    m.Type.assign(Pick(fields, {"Drama", "Comedy", "SF", "Western", "Thriller", "War"}));
    // Integer division puts three movies on a tape, except that slots 1 and 2 share T1; slots 3 to
    // 5 are on T2.
    m.Tape.assign("T" + std::to_string(1 + slot / 3));
    m.Comment.assign(Pick(fields, {"", "good copy", "recorded from TV", "cut at the end"}));
    m.Star1.assign(Pick(fields, {"Bogart", "Bergman", "Caine", "Weaver", "Stewart"}));
    m.Star2.assign(Pick(fields, {"Hepburn", "Grant", "Kelly", "Holm", "Baker"}));
    m.Star3.assign(Pick(fields, {"", "Lorre", "Hurt", "Novak"}));
    m.Rating.assign(Pick(fields, {"G", "PG", "PG-13", "R"}));
    // From 80 to 179 minutes.
    m.RunTime.assign(std::to_string(80 + fields() % 100) + " min");
  }
  s.MovieCount = static_cast<std::int16_t>(count);
  return s;
}
