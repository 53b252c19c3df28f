#pragma once
// A backend without a terminal, for tests and the fuzzer: scripted input on
// a virtual clock (a 3.4 s wait costs nothing), the screen as last shown
// and counted beeps. When the script is used up, a wait without limit gets
// a Break, as when terminal input ends.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Backend.h"

class HeadlessBackend final : public Backend {
 public:
  // Appends a key script (see ParseKeys); a script it cannot read is a
  // mistake of the caller and throws std::invalid_argument.
  HeadlessBackend& Type(std::string_view script);
  // Appends one event that does not arrive before the clock reads atMs.
  HeadlessBackend& Push(InputEvent event, std::int64_t atMs = 0);

  void Present(const Grid& grid) override;
  std::optional<InputEvent> NextEvent(int timeoutMs) override;
  bool BreakPending() override;
  BreakCause PendingBreakCause() override;
  std::int64_t NowMs() override { return now_; }
  void Beep() override { ++beeps_; }

  // The screen as the program last showed it, before it waited for input.
  const Grid& Screen() const { return shown_; }
  // Every screen shown, in order, when recording is on.
  void RecordFrames(bool on) { recordFrames_ = on; }
  const std::vector<Grid>& Frames() const { return frames_; }

  int Beeps() const { return beeps_; }
  std::size_t EventsLeft() const { return script_.size(); }

  // A wait that nothing but a Break ends, such as a stalled printer's:
  // when the script's next event is a Break, the clock moves on to it and
  // the answer is true.
  bool WaitForBreak();

  // Called with each event as it is handed out, the Break of a used-up
  // script included, when the program has done everything it does before
  // it asks for that input.
  void OnEvent(std::function<void(const InputEvent&)> hook) { onEvent_ = std::move(hook); }

 private:
  struct Timed {
    InputEvent event;
    std::int64_t at;
  };
  InputEvent HandOut(const InputEvent& e) const;
  std::deque<Timed> script_;
  std::int64_t now_ = 0;
  Grid shown_;
  bool recordFrames_ = false;
  std::vector<Grid> frames_;
  int beeps_ = 0;
  std::function<void(const InputEvent&)> onEvent_;
};
