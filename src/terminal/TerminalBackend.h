#pragma once
// The backend for a real terminal, over its terminfo entry: shows the
// cell grid in code page 437 glyphs and PC colours, and turns keys and the
// mouse into the keys of a PC keyboard. It hands the terminal back, in the
// modes it found, when it is destroyed, and on every other way out.

#include <memory>
#include <string>

#include "base/Settings.h"
#include "screen/Backend.h"

class TerminalBackend final : public Backend {
 public:
  // Takes the terminal. Returns nullptr, with the reason in problem, when
  // standard input is not a terminal or the terminal type cannot be driven.
  static std::unique_ptr<TerminalBackend> Open(const Settings& settings, std::string& problem);
  ~TerminalBackend() override;

  void Present(const Grid& grid) override;
  std::optional<InputEvent> NextEvent(int timeoutMs) override;
  bool BreakPending() override;
  BreakCause PendingBreakCause() override;
  std::int64_t NowMs() override;
  void Beep() override;

  struct State;

 private:
  explicit TerminalBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
