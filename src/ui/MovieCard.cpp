/*
 * Lays out one movie as a card, a row per field, with label and value picked by the same index.
 */
#include "ui/MovieCard.h"

#include "catalogue/MovieFields.h"
#include "screen/Colours.h"

void ShowMovieCard(Program& p) {
  const MovieRec& movie = p.state.Movies[p.state.CurrentIndex];
  p.console.ClearScreen();
  for (int field = 0; field < FieldCount; ++field) {
    const int row = 2 + field;
    p.toolkit.WriteAt(15, row, White, Blue, FieldLabels[field]);
    p.toolkit.WritePlain(30, row, FieldText(movie, field));
  }
}
