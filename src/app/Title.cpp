#include "app/Title.h"

#include "screen/Colours.h"
#include "screen/Layout.h"

namespace {

// A green panel with a black shadow, three light grey framed windows
// stepping up and to the right, and a green front window.
constexpr WindowSpec TitleWindows[] = {
    {30, 11, 50, 23, LightRed, Green, 5},
    {31, 10, 51, 22, White, LightGrey, 1},
    {32, 9, 52, 21, White, LightGrey, 1},
    {33, 8, 53, 20, White, LightGrey, 1},
    {34, 7, 54, 19, LightRed, Green, 4},
};

constexpr TextSpec TitleText[] = {{40, 10, Red, Green, "Cassadex"}};

}  // namespace

void ShowTitle(Program& p) {
  for (const WindowSpec& w : TitleWindows) OpenWindow(p.toolkit, w);
  WriteAll(p.toolkit, TitleText);
}

void CloseFiveWindows(Program& p) {
  for (int i = 0; i < 5; ++i) p.toolkit.CloseWindow();
}
