#include "lookup/LookUps.h"

#include <algorithm>
#include <span>
#include <string>

#include "catalogue/MovieFields.h"
#include "edit/FieldPrompts.h"
#include "lookup/Listings.h"
#include "lookup/PrintedReports.h"
#include "screen/Toolkit.h"
#include "ui/Prompts.h"

namespace {

// What an exact look-up asks for and compares. The key is typed into the
// first of its fields in slot 0, or into StarKey.
struct ExactLookUp {
  void (*promptKey)(Program&);
  std::span<const Field::Number> fields;  // in this order; one equal field is enough
  bool keyInStarKey;
};

constexpr Field::Number TypeField[] = {Field::Type};
constexpr Field::Number TapeField[] = {Field::Tape};
constexpr Field::Number StarFields[] = {Field::Star1, Field::Star2, Field::Star3};
constexpr Field::Number RatingField[] = {Field::Rating};

constexpr ExactLookUp ByType{PromptType, TypeField, false};
constexpr ExactLookUp ByTape{PromptTape, TapeField, false};
constexpr ExactLookUp ByStar{PromptStarKey, StarFields, true};
constexpr ExactLookUp ByRating{PromptRatingKey, RatingField, false};

// Hands each stored movie whose field equals the key, both with a..z
// upper-cased, to entry, CurrentIndex naming it. The screen pass stops
// once Esc at a page prompt has set Aborted; the print pass cannot stop.
void EachMatch(Program& p, const ExactLookUp& lookUp, void (*entry)(Program&, std::int16_t),
               bool stopsOnAborted) {
  ProgramState& s = p.state;
  const std::string key =
      UpperText(lookUp.keyInStarKey ? s.StarKey.view() : FieldText(s.Movies[0], lookUp.fields[0]));
  const auto matches = [&](const MovieRec& m) {
    return std::ranges::any_of(lookUp.fields,
                               [&](Field::Number f) { return UpperText(FieldText(m, f)) == key; });
  };
  for (s.CurrentIndex = 1; s.CurrentIndex <= s.MovieCount && !(stopsOnAborted && s.Aborted);
       ++s.CurrentIndex)
    if (matches(s.Movies[s.CurrentIndex])) entry(p, s.CurrentIndex);
}

// The key goes into slot 0 (or StarKey) while CurrentIndex is 0; then
// CurrentIndex runs over the stored movies, on screen and on paper.
void LookUpExact(Program& p, const ExactLookUp& lookUp) {
  ProgramState& s = p.state;
  s.Aborted = false;
  s.LineCount = 0;
  s.CurrentIndex = 0;
  lookUp.promptKey(p);
  ShowListHeader(p);
  EachMatch(p, lookUp, ShowListEntry, true);
  s.PrintRequested = false;
  if (!s.Aborted) AskPrint(p);
  if (!s.PrintRequested) return;
  s.LineCount = 0;
  PrintListHeader(p);
  EachMatch(p, lookUp, PrintListEntry, false);
  p.printer.WriteLine();
  AskFormFeed(p);
}

}  // namespace

void LookUpByType(Program& p) { LookUpExact(p, ByType); }
void LookUpByTape(Program& p) { LookUpExact(p, ByTape); }
void LookUpByStar(Program& p) { LookUpExact(p, ByStar); }
void LookUpByRating(Program& p) { LookUpExact(p, ByRating); }
