/*
 * Plays a queue of timed events against a virtual clock that moves only when the program waits.
 * Typed keys are due at once, while pushed events hold back those queued behind them until their
 * own time comes. Each event handed out passes through the hook first.
 */
#include "support/HeadlessBackend.h"

#include <algorithm>
#include <stdexcept>

#include "support/KeyScript.h"

HeadlessBackend& HeadlessBackend::Type(std::string_view script) {
  const auto events = ParseKeys(script);
  if (!events) throw std::invalid_argument("unreadable key script: " + std::string(script));
  for (const auto& e : *events) script_.push_back({e, 0});
  return *this;
}

HeadlessBackend& HeadlessBackend::Push(InputEvent event, std::int64_t atMs) {
  script_.push_back({event, atMs});
  return *this;
}

void HeadlessBackend::Present(const Grid& grid) {
  shown_ = grid;
  if (recordFrames_) frames_.push_back(grid);
}

std::optional<InputEvent> HeadlessBackend::NextEvent(int timeoutMs) {
  if (script_.empty()) {
    if (timeoutMs < 0) return HandOut(InputEvent::CtrlBreak());
    now_ += timeoutMs;
    return std::nullopt;
  }
  const std::int64_t ready = std::max(now_, script_.front().at);
  // At clock 0, an event due at 500 and a timeout of 200 give nothing and leave the clock at 200;
  // the event stays queued.
  if (timeoutMs >= 0 && ready > now_ + timeoutMs) {
    now_ += timeoutMs;
    return std::nullopt;
  }
  now_ = ready;
  const InputEvent e = script_.front().event;
  script_.pop_front();
  return HandOut(e);
}

InputEvent HeadlessBackend::HandOut(const InputEvent& e) const {
  if (onEvent_) onEvent_(e);
  return e;
}

bool HeadlessBackend::BreakPending() {
  // Looks at the front event alone, so a Break behind unread keys is not yet pending.
  return !script_.empty() && script_.front().event.kind == InputEvent::Kind::Break &&
         script_.front().at <= now_;
}

BreakCause HeadlessBackend::PendingBreakCause() {
  return BreakPending() ? script_.front().event.cause : BreakCause::CtrlBreak;
}

bool HeadlessBackend::WaitForBreak() {
  if (script_.empty() || script_.front().event.kind != InputEvent::Kind::Break) return false;
  now_ = std::max(now_, script_.front().at);
  return true;
}
