#pragma once
// The rules a run of the whole program keeps, checked as it goes: before
// every input it is handed, when its main menu loop ends, and once it has
// ended. The first rule broken stops the process with a message, which
// the fuzzer takes for a crash.

#include <cstdint>
#include <vector>

#include "app/Cassadex.h"
#include "app/Program.h"
#include "fuzz/FuzzCase.h"

class RunWatch {
 public:
  // The files must be in place in the current folder.
  RunWatch(const CaseFiles& files, const Program& p) : files_(files), p_(p) {}

  void BeforeEvent();
  void BeforeShutDown();
  // shown: the screen as the run left it.
  void AtEnd(const RunResult& outcome, const Grid& shown) const;

 private:
  void CheckResult(const RunResult& outcome) const;
  void CheckSaved() const;
  void CheckUntouched() const;
  bool Loaded() const { return events_ > 0; }

  const CaseFiles& files_;
  const Program& p_;
  long events_ = 0;
  bool blankAboveCount_ = false;  // as loaded
  bool reachedShutDown_ = false;
  bool saved_ = false;
  std::vector<MovieRec> savedTable_;
  std::int16_t savedCount_ = 0;
};
