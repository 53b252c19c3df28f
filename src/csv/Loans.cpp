/*
 * Keeps the list of lent tapes: reads it from CSV, writes it back, and records a loan or a return.
 * Tapes are held as catalogue bytes and compared without regard to case, while the other fields
 * are kept as the UTF-8 text they came as. A tape may have many past loans but only one that is
 * out, a rule both the reading and the lending check through LoanOut. Lend and Return answer with
 * a problem in words, or an empty string once the list has changed; saving the list is left to
 * their caller.
 */
#include "csv/Loans.h"

#include <limits>
#include <sstream>

#include "base/TextHelpers.h"
#include "csv/Cp437Text.h"
#include "csv/CsvReader.h"
#include "csv/CsvWriter.h"
#include "csv/Dates.h"
#include "csv/TableBuilder.h"

namespace {

std::string Quoted(std::string_view tapeBytes) { return "\"" + Cp437ToUtf8(tapeBytes) + "\""; }

// The tape typed on the command line as catalogue bytes, or a problem.
Cp437Conversion TapeBytes(std::string_view typed) {
  // The callers need only test problem: when it is empty, there is at least one byte of tape name.
  Cp437Conversion tape = Utf8ToCp437(typed);
  if (!tape.problem.empty())
    tape.problem = "the tape \"" + std::string(typed) + "\": " + tape.problem;
  else if (tape.bytes.empty())
    tape.problem = "name the tape; movies without one are on no tape to lend";
  return tape;
}

// What is wrong with one row of the loans file, or "".
std::string RowProblem(const CsvRecord& row, Loan& loan) {
  // The count comes first because the lines below index all five fields.
  if (row.size() != LoanColumns.size())
    return std::to_string(row.size()) + " fields where a loan has " +
           std::to_string(LoanColumns.size());
  const Cp437Conversion tape = Utf8ToCp437(row[0].text);
  if (!tape.problem.empty()) return "Tape: " + tape.problem;
  if (tape.bytes.empty()) return "Tape: empty";
  // The loan is filled before its other fields are checked, so the caller may use it only when no
  // problem comes back.
  loan = {tape.bytes, row[1].text, row[2].text, row[3].text, row[4].text};
  if (loan.who.empty() || !IsPlainUtf8(loan.who)) return "Who: empty, or not plain UTF-8 text";
  if (!IsDate(loan.since)) return "Since: not a day written YYYY-MM-DD";
  if (!loan.due.empty() && !IsDate(loan.due)) return "Due: not a day written YYYY-MM-DD";
  // A loan still out has no day of return to check.
  if (!loan.Out() && !IsDate(loan.returned)) return "Returned: not a day written YYYY-MM-DD";
  return {};
}

}  // namespace

bool SameTape(std::string_view a, std::string_view b) { return UpperText(a) == UpperText(b); }

// The pointer leads into the caller's vector, so it holds only until a loan is added or removed.
const Loan* LoanOut(const std::vector<Loan>& loans, std::string_view tape) {
  for (const Loan& loan : loans)
    if (loan.Out() && SameTape(loan.tape, tape)) return &loan;
  return nullptr;
}

// Only the tape needs converting. LoansFromCsv turns it back into the same bytes, a byte 0
// included, since that is written as its own glyph.
std::string LoansCsv(const std::vector<Loan>& loans) {
  std::string csv = CsvLine({LoanColumns.begin(), LoanColumns.end()});
  for (const Loan& l : loans)
    csv += CsvLine({Cp437ToUtf8(l.tape), l.who, l.since, l.due, l.returned});
  return csv;
}

LoansRead LoansFromCsv(std::string_view csv) {
  // The file is the tool's own and its history grows without end: only a
  // field is bounded, so that a damaged file cannot take all memory.
  constexpr TableBounds LoansBounds{1024, std::numeric_limits<std::size_t>::max(), 64};
  std::istringstream in{std::string(csv)};
  const CsvTable table = ReadCsv(in, LoansBounds);
  if (!table.problem.empty()) return {{}, table.problem, table.problemLine};
  // A text without any record, not even a header, is an empty list and no problem.
  if (table.records.empty()) return {};
  LoansRead read;
  const CsvRecord& header = table.records.front();
  // A header of the wrong length is refused before any name is compared, which keeps k within
  // LoanColumns.
  bool headerRight = header.size() == LoanColumns.size();
  for (std::size_t k = 0; headerRight && k < header.size(); ++k)
    headerRight = UpperText(header[k].text) == UpperText(LoanColumns[k]);
  if (!headerRight) return {{}, "the header row is not Tape,Who,Since,Due,Returned", 1};
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& row = table.records[r];
    Loan loan;
    std::string problem = RowProblem(row, loan);
    // read.loans holds the rows before this one, so the second open loan of a tape is the one
    // reported. Loans already returned do not clash.
    if (problem.empty() && loan.Out() && LoanOut(read.loans, loan.tape))
      problem = "the tape " + Quoted(loan.tape) + " is out twice";
    // One bad row refuses the whole file: the loans read so far are not returned, so no caller
    // mistakes a part for the full history.
    if (!problem.empty()) return {{}, problem, row.front().line};
    read.loans.push_back(std::move(loan));
  }
  return read;
}

// Every check comes before the push_back, so a refused loan leaves the list untouched.
std::string Lend(std::vector<Loan>& loans, const Catalogue& s, std::string_view tape,
                 std::string_view who, std::string_view due, const std::string& today) {
  const Cp437Conversion bytes = TapeBytes(tape);
  if (!bytes.problem.empty()) return bytes.problem;
  const MovieRec* onTape = nullptr;
  // The first movie found on the tape is enough; it serves to prove the tape exists and to give
  // its spelling.
  for (int slot = 1; slot <= s.MovieCount && !onTape; ++slot)
    if (SameTape(s.Movies[slot].Tape.view(), bytes.bytes)) onTape = &s.Movies[slot];
  if (!onTape) return "no movie of the catalogue is on the tape " + Quoted(bytes.bytes);
  if (who.empty() || !IsPlainUtf8(who)) return "say who has the tape, in plain UTF-8 text";
  if (!due.empty() && !IsDate(due))
    return "the due date \"" + std::string(due) + "\" is not a day written YYYY-MM-DD";
  // Days of this fixed form compare as text: "2024-02-10" comes before "2024-10-02". A tape due
  // today is accepted.
  if (!due.empty() && due < today)
    return "the due date " + std::string(due) + " is before today, " + today;
  if (const Loan* out = LoanOut(loans, bytes.bytes))
    return "the tape " + Quoted(out->tape) + " is out already: " + out->who + " has it since " +
           out->since;
  // The tape is stored as the catalogue spells it, not as typed, and the empty last field is the
  // day of return that Return fills in.
  loans.push_back(
      {std::string(onTape->Tape.view()), std::string(who), today, std::string(due), {}});
  return {};
}

// The catalogue is not asked for, so a tape can come back even when its movies have since been
// removed.
std::string Return(std::vector<Loan>& loans, std::string_view tape, const std::string& today) {
  const Cp437Conversion bytes = TapeBytes(tape);
  if (!bytes.problem.empty()) return bytes.problem;
  for (Loan& loan : loans) {
    if (!loan.Out() || !SameTape(loan.tape, bytes.bytes)) continue;
    // A day of return before the day of lending is refused, as when the clock was set back; the
    // same day is allowed.
    if (today < loan.since)
      return "the tape " + Quoted(loan.tape) + " was lent on " + loan.since + ", after " + today;
    // The loan stays in the list as history, and the tape can be lent again. The search can stop
    // here because a tape is out at most once.
    loan.returned = today;
    return {};
  }
  return "the tape " + Quoted(bytes.bytes) + " is not out on loan";
}
