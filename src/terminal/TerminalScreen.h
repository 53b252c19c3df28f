#pragma once
// The 80 x 25 screen on the terminal, at its top left: only what changed
// goes out, in one write; a terminal too small for it shows a notice
// instead; the terminal's cursor stands on the grid's, in its shape.

#include "screen/Grid.h"
#include "terminal/TerminalWriter.h"

class TerminalScreen {
 public:
  explicit TerminalScreen(const TerminalWriter& writer) : writer_(writer) {}

  void Present(const Grid& grid);
  // Paints it all again at this size of the terminal.
  void Redraw(int rows, int cols);
  bool TooSmall() const;

 private:
  void ShowNotice();

  const TerminalWriter& writer_;
  TerminalShown shown_;
  Grid wanted_;
  bool haveGrid_ = false;
  bool noticeShown_ = false;
};
