#pragma once
// The platform pieces the program draws and reads keys through, started in
// order over one backend.

#include "screen/Backend.h"
#include "screen/Console.h"
#include "screen/Grid.h"
#include "screen/Toolkit.h"

struct ScreenLayer {
  // screenReader: a hidden cursor is shown where the user reads next.
  explicit ScreenLayer(Backend& b, bool screenReader = false)
      : backend(b), console(b, grid, screenReader), toolkit(b, grid, console) {}
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

  Backend& backend;
  Grid grid;
  Console console;
  Toolkit toolkit;
};
