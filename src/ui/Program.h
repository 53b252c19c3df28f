#pragma once
// The one owner of the program's state, made once at start-up: the
// catalogue and the shared variables, the lock that keeps the catalogue
// to this program, the settings it was started with, and the screen layer
// the flows draw, read keys and print through. Every flow is a function
// over it.

#include <memory>
#include <utility>

#include "base/Settings.h"

#include "catalogue/CatalogueLock.h"
#include "catalogue/ProgramState.h"
#include "screen/ScreenLayer.h"

struct Program {
  explicit Program(Backend& backend, Settings given = {})
      : settings(std::move(given)), layer(backend) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Settings settings;
  ScreenLayer layer;
  ProgramState state;
  Toolkit& toolkit = layer.toolkit;
  Console& console = layer.console;
  PrinterStream& printer = layer.printer;
  // Held from start-up to the end; start-up takes it unless it was given.
  std::unique_ptr<CatalogueLock> catalogue;
};
