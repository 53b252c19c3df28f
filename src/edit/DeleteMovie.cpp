#include "edit/DeleteMovie.h"

#include "edit/FieldPrompts.h"
#include "lookup/NameSearch.h"
#include "screen/Colours.h"
#include "ui/Help.h"
#include "ui/MovieCard.h"
#include "ui/Prompts.h"

namespace {

// Copies every slot above k one down, to the end of the table, and blanks
// the last. Only a stored movie can be removed.
void RemoveMovie(ProgramState& s, std::int16_t k) {
  if (k < 1 || k > s.MovieCount) return;
  for (int i = k; i < MaxMovies; ++i) s.Movies[i] = s.Movies[i + 1];
  ClearBlankMovie(s);
  s.Movies[MaxMovies] = s.BlankMovie;
  --s.MovieCount;
  s.Modified = true;
}

bool Confirmed(Program& p, int row, std::string_view question) {
  p.toolkit.WriteAt(30, row, White, Blue, question);
  AskYesNo(p);
  return p.state.Answer;
}

}  // namespace

void DeleteMovie(Program& p) {
  ProgramState& s = p.state;
  s.HelpPage = DeletingHelp;
  do {
    s.CurrentIndex = 0;
    PromptSearchText(p);
    if (IsHelpWord(s.SearchText.view()))
      ShowHelp(p);
    else if (!s.SearchText.empty())
      FindByName(p);
    if (s.CurrentIndex > 0) {
      ShowMovieCard(p);
      if (Confirmed(p, 12, "Delete this Movie ?") && Confirmed(p, 14, "Are you SURE ?"))
        RemoveMovie(s, s.CurrentIndex);
    }
    p.console.ClearScreen();
  } while (s.CurrentIndex != 0);
}
