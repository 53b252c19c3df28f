/*
 * Opens a small window over the screen, reads the search text into SearchText and closes the
 * window again.
 */
#include "lookup/NameSearch.h"

#include "screen/Colours.h"
#include "screen/Layout.h"

namespace {

constexpr WindowSpec SearchWindow = {8, 10, 72, 14, LightGrey, Brown, 9};
constexpr TextSpec SearchQuestion[] = {
    {10, 12, White, Brown, "What is the Movie ? _______________________________________"}};
constexpr int SearchFieldCol = 30, SearchFieldRow = 12, SearchFieldWidth = 40;

}  // namespace

void PromptSearchText(Program& p) {
  OpenWindow(p.toolkit, SearchWindow);
  p.console.SetTextBackground(Brown);
  WriteAll(p.toolkit, SearchQuestion);
  p.toolkit.CursorOn();
  // Emptied before the edit, so the field does not open with the text of the last search.
  p.state.SearchText.clear();
  p.toolkit.EditField(SearchFieldCol, SearchFieldRow, SearchFieldWidth, p.state.SearchText);
  p.toolkit.CursorOff();
  p.console.SetTextBackground(Blue);
  p.toolkit.CloseWindow();
}
