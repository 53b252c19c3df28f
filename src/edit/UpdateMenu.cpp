#include "edit/UpdateMenu.h"

#include <array>

#include "app/MainMenu.h"
#include "catalogue/MovieFields.h"
#include "edit/FieldPrompts.h"
#include "lookup/NameSearch.h"
#include "screen/Colours.h"
#include "ui/Help.h"
#include "ui/MovieCard.h"

namespace {

struct UpdateItem {
  std::string_view keyBox;
  std::string_view label;
  void (*prompt)(Program&);
  bool cardFirst;  // the prompt shows no card before its field by itself
};

// Row 13 onwards, one item a row; the fields keep their card labels.
const std::array<UpdateItem, 10> UpdateItems = {{
    {" A ", FieldLabels[Field::Name], PromptName, false},
    {" B ", FieldLabels[Field::Type], PromptType, true},
    {" C ", FieldLabels[Field::Tape], PromptTape, true},
    {" D ", FieldLabels[Field::Comment], PromptComment, false},
    {" E ", FieldLabels[Field::Star1], PromptStar1, true},
    {" F ", FieldLabels[Field::Star2], PromptStar2, true},
    {" G ", FieldLabels[Field::Star3], PromptStar3, true},
    {" H ", FieldLabels[Field::Rating], PromptRating, true},
    {" I ", FieldLabels[Field::RunTime], PromptRunTime, true},
    {" X ", "EXIT", nullptr, false},
}};

void ShowUpdateMenu(Program& p) {
  ShowMovieCard(p);
  p.toolkit.WriteCentered(12, White, Blue, "Update Menu");
  int row = 13;
  for (const UpdateItem& item : UpdateItems) {
    p.toolkit.WriteAt(30, row, White, Green, item.keyBox);
    p.toolkit.WritePlain(34, row, item.label);
    ++row;
  }
}

// One menu choice; false when the key leaves the movie.
bool ChangeOneField(Program& p) {
  ShowUpdateMenu(p);
  ReadMenuKey(p);
  const std::uint8_t key = p.state.LastKey;
  if (key == KeyF1) {
    ShowHelp(p);
  } else if (key >= 'A' && key <= 'I') {
    const UpdateItem& item = UpdateItems[key - 'A'];
    if (item.cardFirst) ShowMovieCard(p);
    item.prompt(p);
    p.state.Modified = true;  // whatever happened in the prompt
  }
  p.console.ClearScreen();
  return key == KeyF1 || (key >= 'A' && key <= 'I');
}

}  // namespace

void UpdateMenu(Program& p) {
  ProgramState& s = p.state;
  s.HelpPage = 3;
  for (;;) {
    s.CurrentIndex = 0;
    PromptSearchText(p);
    if (!s.SearchText.empty()) FindByName(p);
    if (s.CurrentIndex <= 0) return;
    while (ChangeOneField(p)) {
    }
  }
}
