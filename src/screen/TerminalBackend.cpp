// Placeholder until the ncurses backend lands.
#include "screen/TerminalBackend.h"

struct TerminalBackend::State {};
std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string& problem) {
  problem = "no terminal backend yet";
  return nullptr;
}
TerminalBackend::TerminalBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}
TerminalBackend::~TerminalBackend() = default;
void TerminalBackend::Present(const Grid&) {}
std::optional<InputEvent> TerminalBackend::NextEvent(int) { return InputEvent::CtrlBreak(); }
bool TerminalBackend::BreakPending() { return true; }
std::int64_t TerminalBackend::NowMs() { return 0; }
void TerminalBackend::Beep() {}
int TerminalBackend::Print(std::string_view) { return 160; }
bool TerminalBackend::HasMouse() const { return false; }
