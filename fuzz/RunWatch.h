#pragma once
// The rules a run of the whole program keeps, checked as it goes: before
// every input it is handed, when its main menu loop ends, and once it has
// ended. The first rule broken stops the process with a message, which
// the fuzzer takes for a crash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Cassadex.h"
#include "fuzz/FuzzCase.h"
#include "support/TempFolder.h"
#include "ui/Program.h"

class RunWatch {
 public:
  // The files must be in place in the folder, the run's current one.
  RunWatch(const CaseFiles& files, const TempFolder& folder, const Program& p)
      : files_(files), folder_(folder), p_(p) {}

  void BeforeEvent();
  void BeforeShutDown();
  // shown: the screen as the run left it.
  void AtEnd(const RunResult& outcome, const Grid& shown) const;

 private:
  void CheckResult(const RunResult& outcome) const;
  void CheckSaved() const;
  void CheckUntouched() const;
  bool Loaded() const { return events_ > 0; }
  // The bytes of a file in the folder; nullopt when there is none.
  std::optional<std::string> File(const char* name) const;

  const CaseFiles& files_;
  const TempFolder& folder_;
  const Program& p_;
  long events_ = 0;
  bool blankAboveCount_ = false;  // as loaded
  bool reachedShutDown_ = false;
  bool saved_ = false;
  std::vector<MovieRec> savedTable_;
  std::int16_t savedCount_ = 0;
};
