#include "edit/EnterMovies.h"

#include "catalogue/SortByName.h"
#include "edit/FieldPrompts.h"
#include "screen/Colours.h"
#include "screen/RunTimeError.h"
#include "ui/Help.h"
#include "ui/MovieCard.h"
#include "ui/Prompts.h"

namespace {

constexpr int MessageRow = 12;

// A movie counts as stored only once every field has been asked.
void CompleteMovie(Program& p) {
  ProgramState& s = p.state;
  s.Modified = true;
  ShowMovieCard(p);
  PromptType(p);
  ShowMovieCard(p);
  PromptTape(p);
  for (void (*prompt)(Program&) :
       {PromptComment, PromptStar1, PromptStar2, PromptStar3, PromptRating, PromptRunTime})
    prompt(p);
  s.MovieCount = s.CurrentIndex;
  PressAnyKey(p);
}

}  // namespace

void EnterMovies(Program& p) {
  ProgramState& s = p.state;
  if (s.MovieCount == MaxMovies) {
    p.console.ClearScreen();
    p.toolkit.WriteCentered(MessageRow, White, Blue, "The Data Base is full !");
    PressAnyKey(p);
    return;
  }
  s.HelpPage = EnteringHelp;
  s.Aborted = false;
  do {
    s.CurrentIndex = static_cast<std::int16_t>(s.MovieCount + 1);
    PromptName(p);
    if (IsHelpWord(s.Movies[s.CurrentIndex].Name.view()))
      ShowHelp(p);
    else if (!s.Aborted)
      try {
        CompleteMovie(p);
      } catch (const RunTimeError& e) {
        // What a hang-up keeps holds the movie as far as it was entered.
        if (e.IsHangUp()) s.MovieCount = s.CurrentIndex;
        throw;
      }
  } while (!s.Aborted && s.MovieCount != MaxMovies);

  p.console.ClearScreen();
  p.toolkit.WriteCentered(MessageRow, White, Blue, "Sorting...");
  // On the screen while the sort runs, though no key is awaited.
  p.console.Present();
  SortByName(s, s.MovieCount);
  p.console.ClearScreen();
}
