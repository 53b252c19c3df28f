#pragma once
// The platform pieces the program draws and reads keys through, started in
// order over one backend.

#include "screen/Backend.h"
#include "screen/Console.h"
#include "screen/Grid.h"
#include "screen/Toolkit.h"

struct ScreenLayer {
  explicit ScreenLayer(Backend& b) : backend(b), console(b, grid), toolkit(b, grid, console) {}
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

  Backend& backend;
  Grid grid;
  Console console;
  Toolkit toolkit;
};
