#pragma once
// The one way the program ends early: a failed file or printer operation,
// too little memory, or Ctrl-Break. It unwinds to the entry point, which
// hands the terminal back, reports and exits with the number.

#include <string>
#include <utility>

class RunTimeError {
 public:
  static constexpr int CtrlBreak = 255;

  RunTimeError(int number, std::string place)
      : number_(number), place_(std::move(place)) {}

  static RunTimeError Break() { return RunTimeError(CtrlBreak, {}); }

  int number() const { return number_; }
  const std::string& place() const { return place_; }

  // "Runtime error 2 at opening vcr.hlp"; Ctrl-Break reports "^C".
  std::string report() const {
    if (number_ == CtrlBreak && place_.empty()) return "^C";
    return "Runtime error " + std::to_string(number_) + " at " + place_;
  }

 private:
  int number_;
  std::string place_;
};
