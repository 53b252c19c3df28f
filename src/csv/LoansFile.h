#pragma once
// loans.csv beside the catalogue, which the program never reads: changed
// only under loans.lock, and replaced whole by a new file flushed and
// renamed over it, so that a reader or a stop finds the old file or the
// new one.

#include <string>
#include <vector>

#include "csv/Loans.h"

inline constexpr const char* LoansFileName = "loans.csv";
inline constexpr const char* LoansLockName = "loans.lock";

// A file of loans that cannot be read as one, or a lock not had in time.
struct LoansProblem {
  std::string what;
};

// The loans of the catalogue in folder, none when there is no file yet.
// Throws LoansProblem for a file that is no loans file, RunTimeError when
// reading fails.
std::vector<Loan> ReadLoans(const std::string& folder);

// Held while the loans are read, changed and written back, so that two
// changes at once cannot lose one of them. Waits a few seconds for another
// holder, then throws LoansProblem.
class LoansLock {
 public:
  explicit LoansLock(const std::string& folder);
  ~LoansLock();
  LoansLock(const LoansLock&) = delete;
  LoansLock& operator=(const LoansLock&) = delete;

 private:
  int fd_ = -1;
};

// Replaces the file with these loans; the caller holds the lock.
void WriteLoans(const std::string& folder, const std::vector<Loan>& loans);
