#include "app/Title.h"

#include "screen/Colours.h"
#include "screen/Layout.h"

namespace {

// A green panel with a black shadow and three light grey framed windows
// stepping up and to the right.
constexpr WindowSpec BackWindows[] = {
    {30, 11, 50, 23, LightRed, Green, 5},
    {31, 10, 51, 22, White, LightGrey, 1},
    {32, 9, 52, 21, White, LightGrey, 1},
    {33, 8, 53, 20, White, LightGrey, 1},
};

// Green with a double-lined top and bottom; the title stands in red.
constexpr WindowSpec FrontWindow{34, 7, 54, 19, LightRed, Green, 4};
constexpr TextSpec TitleText[] = {{40, 10, Red, Green, "Cassadex"}};

}  // namespace

void OpenBackWindows(Program& p) {
  for (const WindowSpec& w : BackWindows) OpenWindow(p.toolkit, w);
}

void ShowTitle(Program& p) {
  OpenBackWindows(p);
  OpenWindow(p.toolkit, FrontWindow);
  WriteAll(p.toolkit, TitleText);
}

void CloseFiveWindows(Program& p) {
  for (int i = 0; i < 5; ++i) p.toolkit.CloseWindow();
}
