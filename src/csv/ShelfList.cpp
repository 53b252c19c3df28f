/*
 * Groups the movies by tape label in one pass over the slots, adding up the run times that read as
 * minutes and keeping the texts that do not. A second pass puts each tape's movies in name order
 * and looks up its loan. The tapes themselves are sorted last, as byLabel holds positions in the
 * list that a sort would make wrong.
 */
#include "csv/ShelfList.h"

#include <algorithm>
#include <map>

#include "base/TextHelpers.h"
#include "catalogue/SortByName.h"
#include "csv/RunTimes.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Labels compared without case, a run of digits against another by its
// number; the same labels with other leading zeros by their bytes.
bool LabelBefore(const std::string& a, const std::string& b) {
  const std::string x = UpperText(a), y = UpperText(b);
  std::size_t i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    if (Digit(x[i]) && Digit(y[j])) {
      // Leading zeros are skipped so that the count of digits left decides first: "10" has two
      // against the one of "2" and comes after it. No run is turned into a number, so a long one
      // cannot overflow.
      std::size_t ei = i, ej = j;
      while (ei < x.size() && x[ei] == '0') ++ei;
      while (ej < y.size() && y[ej] == '0') ++ej;
      std::size_t ni = ei, nj = ej;
      while (ni < x.size() && Digit(x[ni])) ++ni;
      while (nj < y.size() && Digit(y[nj])) ++nj;
      if (ni - ei != nj - ej) return ni - ei < nj - ej;
      const int c = x.compare(ei, ni - ei, y, ej, nj - ej);
      if (c != 0) return c < 0;
      // The runs are equal in value but may differ in length: past "007" and "7", i is 3 and j is
      // 1.
      i = ni, j = nj;
      continue;
    }
    const auto ci = static_cast<unsigned char>(x[i]), cj = static_cast<unsigned char>(y[j]);
    if (ci != cj) return ci < cj;
    ++i, ++j;
  }
  // One label has ended here, so the one with nothing left comes first: "A" before "A1".
  if (x.size() - i != y.size() - j) return x.size() - i < y.size() - j;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char p, char q) {
    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  });
}

}  // namespace

std::vector<ShelfTape> ShelfList(const Catalogue& s, const std::vector<Loan>& loans) {
  std::vector<ShelfTape> tapes;
  std::map<std::string, std::size_t> byLabel;  // upper-cased, as SameTape compares
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    const MovieRec& movie = s.Movies[slot];
    const auto [at, added] = byLabel.emplace(UpperText(movie.Tape.view()), tapes.size());
    if (added) tapes.emplace_back().tape = movie.Tape.view();
    // Taken anew for each slot, since a tape added later may move the whole vector.
    ShelfTape* tape = &tapes[at->second];
    tape->movies.push_back(&movie);
    if (const auto minutes = ReadMinutes(movie.RunTime.view())) {
      tape->minutes += *minutes;
      ++tape->timed;
    } else if (!movie.RunTime.empty()) {
      tape->unread.emplace_back(movie.RunTime.view());
    }
  }
  for (ShelfTape& t : tapes) {
    // Stable, so movies of equal names stay in slot order.
    std::stable_sort(t.movies.begin(), t.movies.end(), [](const MovieRec* a, const MovieRec* b) {
      return NameBefore(a->Name, b->Name);
    });
    if (!t.tape.empty()) t.loan = LoanOut(loans, t.tape);
  }
  std::sort(tapes.begin(), tapes.end(), [](const ShelfTape& a, const ShelfTape& b) {
    if (a.tape.empty() != b.tape.empty()) return b.tape.empty();
    return LabelBefore(a.tape, b.tape);
  });
  return tapes;
}
