#include "edit/UpdateMenu.h"

#include "catalogue/MovieFields.h"
#include "edit/FieldPrompts.h"
#include "lookup/NameSearch.h"
#include "screen/Colours.h"
#include "ui/Help.h"
#include "ui/Menu.h"
#include "ui/MovieCard.h"

namespace {

// A field choice marks the catalogue changed, whatever the prompt did.
template <void (*Prompt)(Program&)>
void Change(Program& p) {
  Prompt(p);
  p.state.Modified = true;
}

// For the prompts that show no card before their field by themselves.
template <void (*Prompt)(Program&)>
void ChangeOnFreshCard(Program& p) {
  ShowMovieCard(p);
  Change<Prompt>(p);
}

// The fields keep their card labels.
constexpr MenuItem UpdateItems[] = {
    {KeyF1, {}, ShowHelp},
    {'A', FieldLabels[Field::Name], Change<PromptName>},
    {'B', FieldLabels[Field::Type], ChangeOnFreshCard<PromptType>},
    {'C', FieldLabels[Field::Tape], ChangeOnFreshCard<PromptTape>},
    {'D', FieldLabels[Field::Comment], Change<PromptComment>},
    {'E', FieldLabels[Field::Star1], ChangeOnFreshCard<PromptStar1>},
    {'F', FieldLabels[Field::Star2], ChangeOnFreshCard<PromptStar2>},
    {'G', FieldLabels[Field::Star3], ChangeOnFreshCard<PromptStar3>},
    {'H', FieldLabels[Field::Rating], ChangeOnFreshCard<PromptRating>},
    {'I', FieldLabels[Field::RunTime], ChangeOnFreshCard<PromptRunTime>},
    {'X', "EXIT", nullptr},
};

// Under the card, one item a row; labels in the colours the card's clear left.
constexpr MenuLayout UpdateLayout{30, 34, 13, 1, White, Green};

void ShowUpdateMenu(Program& p) {
  ShowMovieCard(p);
  p.toolkit.WriteCentered(12, White, Blue, "Update Menu");
  ShowMenuItems(p, UpdateLayout, UpdateItems);
}

// One menu choice; false when the key leaves the movie.
bool ChangeOneField(Program& p) {
  ShowUpdateMenu(p);
  ReadMenuKey(p);
  const bool stays = RunMenuAction(p, UpdateItems);
  p.console.ClearScreen();
  return stays;
}

}  // namespace

void UpdateMenu(Program& p) {
  ProgramState& s = p.state;
  s.HelpPage = UpdateHelp;
  for (;;) {
    s.CurrentIndex = 0;
    PromptSearchText(p);
    if (!s.SearchText.empty()) FindByName(p);
    if (s.CurrentIndex <= 0) return;
    while (ChangeOneField(p)) {
    }
  }
}
