#pragma once
// The one way the program ends early: a failed file or printer operation,
// too little memory, or Ctrl-Break. It unwinds to the entry point, which
// hands the terminal back, reports and exits with the number.

#include <string>
#include <utility>

#include "base/ExitStatuses.h"

class RunTimeError {
 public:
  static constexpr int CtrlBreak = Exit::CtrlBreak;

  RunTimeError(int number, std::string place) : number_(number), place_(std::move(place)) {}

  static RunTimeError Break() { return RunTimeError(CtrlBreak, {}); }
  // The terminal went away or the system asked the program to end.
  static RunTimeError HangUp() {
    RunTimeError e(CtrlBreak, {});
    e.hangUp_ = true;
    return e;
  }

  bool IsBreak() const { return number_ == CtrlBreak && place_.empty(); }
  bool IsHangUp() const { return hangUp_; }
  int number() const { return number_; }
  const std::string& place() const { return place_; }

  // "Runtime error 2 at opening vcr.hlp"; Ctrl-Break reports "^C", as the
  // terminal echoes it; a hang-up nothing, for no key was pressed.
  std::string report() const {
    if (hangUp_) return {};
    if (IsBreak()) return "^C";
    return "Runtime error " + std::to_string(number_) + " at " + place_;
  }

 private:
  int number_;
  std::string place_;
  bool hangUp_ = false;
};
