#pragma once
// The field prompts: a question on row 14 and an edit field beside it on
// one field of the movie in slot CurrentIndex (or on StarKey). A slot above
// MovieCount is a new movie, so its fields open empty.

#include <string_view>

#include "ui/Program.h"

// The name typed, in any mix of capitals and small letters and with
// nothing else, to ask for help instead of naming a movie.
bool IsHelpWord(std::string_view name);

// Asks for a name into a working copy and stores it only when not empty;
// an empty answer sets Aborted. A stored name that is the help word is
// emptied first.
void PromptName(Program& p);
// These open empty for any slot: a look-up key, or a field typed anew.
void PromptType(Program& p);
void PromptTape(Program& p);
void PromptRatingKey(Program& p);
// Opens with the star searched last.
void PromptStarKey(Program& p);
void PromptComment(Program& p);
void PromptStar1(Program& p);
void PromptStar2(Program& p);
void PromptStar3(Program& p);
void PromptRating(Program& p);
void PromptRunTime(Program& p);
