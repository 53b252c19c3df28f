#pragma once
// Runs flows of the program in-process on the headless backend, in a
// fresh folder, over a catalogue the test fills.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/Screens.h"
#include "support/TempFolder.h"
#include "ui/Program.h"

class FlowTest : public ::testing::Test {
 protected:
  // An empty catalogue in the program's normal console colours, as after
  // start-up.
  FlowTest();

  // Stores a movie in the next slot; fields in card order, missing ones
  // empty.
  MovieRec& AddMovie(std::initializer_list<std::string_view> fields);

  // Runs the flow on the keys. Returns true when it ran to its end, false
  // when the keys ran out first (the screen then shows where it waited).
  bool Run(void (*flow)(Program&), std::string_view keys);

  const Grid& Shown() const { return backend.Screen(); }

  TempFolder folder;
  HeadlessBackend backend;
  HeadlessPrinter printer{backend};
  Program p{backend, printer};
  ProgramState& s = p.state;
};
