#pragma once
// The 80 x 25 screen on the terminal, at its top left: only the cells that
// changed go out; a terminal too small for it shows a notice instead; the
// terminal's cursor stands on the grid's, in its shape.

#include <optional>
#include <string>

#include "screen/Grid.h"
#include "screen/TerminalCells.h"

class TerminalScreen {
 public:
  explicit TerminalScreen(const TerminalCells& cells) : cells_(cells) {}

  // After the terminal is set up: reads how it sets cursor shapes.
  void Setup();
  void Present(const Grid& grid);
  // Paints it all again at the terminal's size now.
  void Redraw();
  bool TooSmall() const;

 private:
  void Paint();
  void ShowNotice();

  const TerminalCells& cells_;
  Grid wanted_;
  bool haveGrid_ = false;
  Grid painted_;
  bool paintedValid_ = false;
  bool noticeShown_ = false;
  std::optional<CursorShape> shapeShown_;
  std::string underlineShape_, blockShape_;  // empty where the terminal has no shapes
};
