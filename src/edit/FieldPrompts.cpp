/*
 * Asks for the fields of the current movie, one question at a time on a fixed row of the screen,
 * and edits the answers in place. A table of prompts says where the input starts, whether the old
 * text is emptied first and whether the movie card is redrawn, and Ask carries that out. The name
 * has its own routine, since an empty answer there means abort. Callers must set CurrentIndex
 * first, as it picks the slot that is edited.
 */
#include "edit/FieldPrompts.h"

#include <optional>

#include "catalogue/MovieFields.h"
#include "screen/Colours.h"
#include "screen/Toolkit.h"
#include "ui/MovieCard.h"

namespace {

constexpr int QuestionCol = 15;
constexpr int FieldRow = 14;

// ForNewSlot empties a field only while a movie is being added, so that editing a stored one
// starts from its present text.
enum class Emptied { Never, Always, ForNewSlot };

// A prompt edits a field of the current slot, or the star key when it
// names no field. The field is as wide as the text's maximum.
struct FieldPrompt {
  std::string_view question;
  int col;
  Emptied emptied;
  bool onCard;  // the card is drawn before the question and again after the edit
  std::optional<Field::Number> field;
};

MovieRec& Current(Program& p) { return p.state.Movies[p.state.CurrentIndex]; }

using enum Emptied;

// The underscores of a question lie under the cells of its field.
constexpr FieldPrompt TypePrompt{"What is the Type ? ________", 34, Always, false, Field::Type};
// The input column is 15 plus the question's length up to the underscores: "What is the Tape ? "
// has 19 characters, so 34.
constexpr FieldPrompt TapePrompt{"What is the Tape ? ____", 34, Always, false, Field::Tape};
constexpr FieldPrompt CommentPrompt{"What is the Comment ? __________________", 37, ForNewSlot,
                                    true, Field::Comment};
// With no field named, Ask edits StarKey, and the key from the last time stays there to be changed
// or accepted.
constexpr FieldPrompt StarKeyPrompt{"Who is the Star ?", 37, Never, false, {}};
constexpr FieldPrompt Star1Prompt{"Who is Star #1 ?", 37, ForNewSlot, true, Field::Star1};
constexpr FieldPrompt Star2Prompt{"Who is Star #2 ?", 37, ForNewSlot, true, Field::Star2};
constexpr FieldPrompt Star3Prompt{"Who is Star #3 ?", 37, ForNewSlot, true, Field::Star3};
// Edits the same field as RatingPrompt, but always starts empty and leaves the card alone.
constexpr FieldPrompt RatingKeyPrompt{"What is the Rating ?", 37, Always, false, Field::Rating};
constexpr FieldPrompt RatingPrompt{"What is the Rating ?", 37, ForNewSlot, true, Field::Rating};
constexpr FieldPrompt RunTimePrompt{"What is the Run Time ?", 37, ForNewSlot, true, Field::RunTime};

void AskOnFieldRow(Program& p, std::string_view question, int col, TextRef text) {
  p.toolkit.WriteAt(QuestionCol, FieldRow, White, Blue, question);
  p.toolkit.CursorOn();
  // The width is the text's own maximum, so an answer cannot be longer than its field holds.
  p.toolkit.EditField(col, FieldRow, static_cast<int>(text.max()), text);
  p.toolkit.CursorOff();
}

void Ask(Program& p, const FieldPrompt& prompt) {
  if (prompt.onCard) ShowMovieCard(p);
  TextRef text = prompt.field ? FieldRef(Current(p), *prompt.field) : TextRef(p.state.StarKey);
  // EnterMovies raises MovieCount only after the last field, so the slot counts as new throughout
  // an entry: with 7 movies stored, slot 8 is new.
  const bool newSlot = p.state.CurrentIndex > p.state.MovieCount;
  if (prompt.emptied == Always || (prompt.emptied == ForNewSlot && newSlot)) text.assign({});
  AskOnFieldRow(p, prompt.question, prompt.col, text);
  if (prompt.onCard) ShowMovieCard(p);
}

}  // namespace

bool IsHelpWord(std::string_view name) { return UpperText(name) == "HELP"; }

void PromptName(Program& p) {
  ProgramState& s = p.state;
  Text<40>& name = Current(p).Name;
  ShowMovieCard(p);
  // The card still shows the help word: it is emptied after the drawing.
  if (IsHelpWord(name.view())) name.clear();
  p.toolkit.WriteAt(QuestionCol, 13, LightCyan, Blue, "(<ENTER> to Abort)");
  // The edit works on a copy, so an aborted one leaves the stored name as it was. For a new slot
  // the copy starts empty, whatever the slot still holds.
  Text<40> answer;
  if (s.CurrentIndex >= 1 && s.CurrentIndex <= s.MovieCount) answer.assign(name.view());
  AskOnFieldRow(p, "What is the Name ? ________________________________________", 34, answer);
  if (answer.empty()) {
    // EnterMovies looks for the help word in the slot before it looks at Aborted, so without the
    // clearing above, an abort after asking for help would show the help once more.
    s.Aborted = true;
    return;
  }
  name.assign(answer.view());
  ShowMovieCard(p);
}

void PromptType(Program& p) { Ask(p, TypePrompt); }
void PromptTape(Program& p) { Ask(p, TapePrompt); }
void PromptComment(Program& p) { Ask(p, CommentPrompt); }
void PromptStarKey(Program& p) { Ask(p, StarKeyPrompt); }
void PromptStar1(Program& p) { Ask(p, Star1Prompt); }
void PromptStar2(Program& p) { Ask(p, Star2Prompt); }
void PromptStar3(Program& p) { Ask(p, Star3Prompt); }
void PromptRatingKey(Program& p) { Ask(p, RatingKeyPrompt); }
void PromptRating(Program& p) { Ask(p, RatingPrompt); }
void PromptRunTime(Program& p) { Ask(p, RunTimePrompt); }
