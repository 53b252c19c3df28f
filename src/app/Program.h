#pragma once
// The one owner of the program's state, made once at start-up: the
// catalogue and the shared variables, and the screen layer the flows draw,
// read keys and print through. Every flow is a function over it.

#include "catalogue/ProgramState.h"
#include "screen/ScreenLayer.h"

struct Program {
  explicit Program(Backend& backend) : layer(backend) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ScreenLayer layer;
  ProgramState state;
  Toolkit& toolkit = layer.toolkit;
  Console& console = layer.console;
  PrinterStream& printer = layer.printer;
};
