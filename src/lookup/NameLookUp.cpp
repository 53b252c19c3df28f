/*
 * Runs search, movie card and optional printout in turn until the choice is 0.
 */
#include "lookup/LookUps.h"

#include "lookup/NameSearch.h"
#include "lookup/PrintedReports.h"
#include "ui/MovieCard.h"
#include "ui/Prompts.h"

void LookUpByName(Program& p) {
  ProgramState& s = p.state;
  do {
    // FindByName leaves CurrentIndex alone when nothing is listed, so without this the last movie
    // would show again.
    s.CurrentIndex = 0;
    PromptSearchText(p);
    if (!s.SearchText.empty()) FindByName(p);
    // A negative choice shows nothing but searches again.
    if (s.CurrentIndex > 0) {
      ShowMovieCard(p);
      AskPrint(p);
      if (s.PrintRequested) {
        PrintMovieSheet(p);
        AskFormFeed(p);
      }
    }
  } while (s.CurrentIndex != 0);
  p.console.ClearScreen();
}
