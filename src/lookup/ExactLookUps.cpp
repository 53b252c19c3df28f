#include "lookup/LookUps.h"

#include <string_view>

#include "edit/FieldPrompts.h"
#include "lookup/Listings.h"
#include "lookup/PrintedReports.h"
#include "screen/Toolkit.h"
#include "ui/Prompts.h"

namespace {

bool SameText(std::string_view a, std::string_view b) { return UpperText(a) == UpperText(b); }

bool TypeMatches(const ProgramState& s, const MovieRec& m) {
  return SameText(m.Type.view(), s.Movies[0].Type.view());
}
bool TapeMatches(const ProgramState& s, const MovieRec& m) {
  return SameText(m.Tape.view(), s.Movies[0].Tape.view());
}
bool StarMatches(const ProgramState& s, const MovieRec& m) {
  const std::string_view key = s.StarKey.view();
  return SameText(m.Star1.view(), key) || SameText(m.Star2.view(), key) ||
         SameText(m.Star3.view(), key);
}
bool RatingMatches(const ProgramState& s, const MovieRec& m) {
  return SameText(m.Rating.view(), s.Movies[0].Rating.view());
}

using Matches = bool (*)(const ProgramState&, const MovieRec&);

// The key goes into slot 0 (or StarKey) while CurrentIndex is 0; then
// CurrentIndex runs over the stored movies, on screen and on paper.
void LookUpExact(Program& p, void (*promptKey)(Program&), Matches matches) {
  ProgramState& s = p.state;
  s.Aborted = false;
  s.LineCount = 0;
  s.CurrentIndex = 0;
  promptKey(p);
  ShowListHeader(p);
  for (s.CurrentIndex = 1; s.CurrentIndex <= s.MovieCount && !s.Aborted; ++s.CurrentIndex)
    if (matches(s, s.Movies[s.CurrentIndex])) ShowListEntry(p, s.CurrentIndex);
  s.PrintRequested = false;
  if (!s.Aborted) AskPrint(p);
  if (!s.PrintRequested) return;
  s.LineCount = 0;
  PrintListHeader(p);
  for (s.CurrentIndex = 1; s.CurrentIndex <= s.MovieCount; ++s.CurrentIndex)
    if (matches(s, s.Movies[s.CurrentIndex])) PrintListEntry(p, s.CurrentIndex);
  p.printer.WriteLine();
  AskFormFeed(p);
}

}  // namespace

void LookUpByType(Program& p) { LookUpExact(p, PromptType, TypeMatches); }
void LookUpByTape(Program& p) { LookUpExact(p, PromptTape, TapeMatches); }
void LookUpByStar(Program& p) { LookUpExact(p, PromptStarKey, StarMatches); }
void LookUpByRating(Program& p) { LookUpExact(p, PromptRatingKey, RatingMatches); }
