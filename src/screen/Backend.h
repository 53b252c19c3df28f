#pragma once
// The seam between the program and the screen and keyboard. Everything
// above it speaks in cells, attributes and PC key codes; a backend turns
// them into a real terminal, or into something a test can read.

#include <cstdint>
#include <optional>

#include "screen/Grid.h"
#include "screen/InputEvent.h"

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen as it is now. Called only when the program is about
  // to wait for input.
  virtual void Present(const Grid& grid) = 0;

  // The next input, waiting at most timeoutMs (negative: without limit).
  // nullopt when the time ran out. Input that has ended (end of file, a
  // hang-up) and the signals that stand for Ctrl-Break arrive as a Break.
  virtual std::optional<InputEvent> NextEvent(int timeoutMs) = 0;

  // True once a Ctrl-Break has arrived that NextEvent has not yet given.
  virtual bool BreakPending() = 0;
  // What the pending Break stands for.
  virtual BreakCause PendingBreakCause() = 0;

  // Milliseconds on a clock that only moves forward.
  virtual std::int64_t NowMs() = 0;

  virtual void Beep() = 0;
};
