#pragma once
// Tapes lent out: who has each, since when, until when, and the loans
// that came back, kept as the history. A tape, not a movie, leaves the
// house; tapes are told apart as the look-up by tape tells them: the whole
// text, letters a-z without case.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Catalogue.h"

struct Loan {
  std::string tape;      // code page 437 bytes, as the catalogue spells it
  std::string who;       // UTF-8
  std::string since;     // YYYY-MM-DD
  std::string due;       // YYYY-MM-DD, or empty for no due date
  std::string returned;  // YYYY-MM-DD, or empty while the tape is out
  bool Out() const { return returned.empty(); }
  bool Overdue(const std::string& today) const { return Out() && !due.empty() && due < today; }
  bool operator==(const Loan&) const = default;
};

inline constexpr std::array<std::string_view, 5> LoanColumns = {"Tape", "Who", "Since", "Due",
                                                                "Returned"};

bool SameTape(std::string_view a, std::string_view b);

// The loan of the tape that is out now, or nullptr.
const Loan* LoanOut(const std::vector<Loan>& loans, std::string_view tape);

// The loans file's text: a header row, then one row a loan, oldest first.
std::string LoansCsv(const std::vector<Loan>& loans);

struct LoansRead {
  std::vector<Loan> loans;
  std::string problem;  // empty when the text is a sound loans file
  int line = 0;
};
LoansRead LoansFromCsv(std::string_view csv);

// Lends a tape of the catalogue (tape and who in UTF-8, as typed) from
// today on. Returns what makes the loan impossible, or "" when it is made.
std::string Lend(std::vector<Loan>& loans, const Catalogue& s, std::string_view tape,
                 std::string_view who, std::string_view due, const std::string& today);

// Ends the loan of the tape today. Returns why it cannot, or "".
std::string Return(std::vector<Loan>& loans, std::string_view tape, const std::string& today);
