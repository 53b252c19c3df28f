#pragma once
// The one owner of the program's state, made once at start-up: the
// catalogue and the shared variables, the lock that keeps the catalogue
// to this program, the settings it was started with, the screen layer the
// flows draw and read keys through, and the printer they print on. The
// backend and the printer device are the entry point's, made before the
// state and gone after it. Every flow is a function over it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Settings.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/ProgramState.h"
#include "printer/Printer.h"
#include "screen/ScreenLayer.h"
#include "ui/PrinterStream.h"

struct Program {
  Program(Backend& backend, Printer& printerDevice, Settings given = {})
      : settings(std::move(given)), layer(backend, settings.screenReader),
        printer(printerDevice, backend, layer.console) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Settings settings;
  ScreenLayer layer;
  ProgramState state;
  Toolkit& toolkit = layer.toolkit;
  Console& console = layer.console;
  PrinterStream printer;
  // Held from start-up to the end; start-up takes it unless it was given.
  std::unique_ptr<CatalogueLock> catalogue;
  // Lines said on standard error once the terminal is handed back.
  std::vector<std::string> notices;
};
