// The screen-reader mode changes nothing but the cursor: over a whole run
// every screen shown has the same cells as without it, a cursor the
// program shows stands where it stands without the mode, and a hidden one
// is shown.

#include <gtest/gtest.h>

#include <vector>

#include "app/Cassadex.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"
#include "ui/Program.h"

namespace {

// Enters a movie, looks it up, lists it by type, deletes it, saves.
constexpr const char* Journey =
    "<Esc>eAlien<Enter>SF<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter> <Enter>"
    "laal<Enter>1<Enter> <Enter>bSF<Enter>  x"
    "dal<Enter>1<Enter>yy<Enter>xy";

std::vector<Grid> FramesOfARun(bool screenReader) {
  TempFolder folder;
  HeadlessBackend backend;
  backend.RecordFrames(true);
  backend.Type(Journey);
  HeadlessPrinter printer(backend);
  Settings settings;
  settings.screenReader = screenReader;
  Program p(backend, printer, settings);
  EXPECT_EQ(RunCassadex(p).exitCode, 0);
  return backend.Frames();
}

TEST(ScreenReaderMode, ChangesOnlyWhereAHiddenCursorIsShown) {
  const std::vector<Grid> plain = FramesOfARun(false);
  const std::vector<Grid> read = FramesOfARun(true);
  ASSERT_EQ(read.size(), plain.size());
  int hidden = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].cells, plain[i].cells);
    if (plain[i].cursorShape == CursorShape::Hidden) {
      ++hidden;
      EXPECT_NE(read[i].cursorShape, CursorShape::Hidden);
    } else {
      EXPECT_EQ(read[i].cursorShape, plain[i].cursorShape);
      EXPECT_EQ(read[i].cursor.col, plain[i].cursor.col);
      EXPECT_EQ(read[i].cursor.row, plain[i].cursor.row);
    }
  }
  EXPECT_GT(hidden, 5);  // the menus and questions of the run
}

}  // namespace
