/*
 * Counts the catalogue in one pass over the slots, then takes the number of tapes from ShelfList
 * and the tapes out from the loans. Figures turns the counts into rows of section, key and value,
 * which FiguresForPerson and FiguresCsv write in two layouts. Texts stay in code page 437 while
 * they are counted and sorted, and become UTF-8 in Figures.
 */
#include "csv/Statistics.h"

#include <algorithm>
#include <map>

#include "base/TextHelpers.h"
#include "csv/Cp437Text.h"
#include "csv/CsvWriter.h"
#include "csv/RunTimes.h"
#include "csv/ShelfList.h"
#include "csv/TextColumns.h"

namespace {

// Counts texts told apart without case, in the order they first came.
class TextCounter {
 public:
  void Add(std::string_view text) {
    if (text.empty()) return;
    // The index leads from the upper-cased text to its place in counts_. A new text enters with 0
    // and the line after raises it to 1; "DRAMA" after "Drama" raises the same entry, which keeps
    // the first spelling.
    const auto [at, added] = index_.emplace(UpperText(text), counts_.size());
    if (added) counts_.push_back({std::string(text), 0});
    ++counts_[at->second].count;
  }
  // Gives the list away and leaves index_ pointing at places that are gone, so a counter is
  // finished after this.
  std::vector<TextCount> MostFirst() && {
    std::stable_sort(counts_.begin(), counts_.end(), [](const TextCount& a, const TextCount& b) {
      if (a.count != b.count) return a.count > b.count;
      return std::lexicographical_compare(
          a.text.begin(), a.text.end(), b.text.begin(), b.text.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
          });
    });
    return std::move(counts_);
  }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<TextCount> counts_;
};

// 2.5 for five movies on two tapes.
std::string OneDecimal(long tenths) {
  // The value is in tenths and must not be negative: 25 gives "2" and "5".
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

CollectionStatistics Statistics(const Catalogue& s, const std::vector<Loan>& loans) {
  CollectionStatistics st;
  st.movies = s.MovieCount;
  TextCounter types, ratings, stars;
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    const MovieRec& m = s.Movies[slot];
    types.Add(m.Type.view());
    ratings.Add(m.Rating.view());
    const std::string_view own[] = {m.Star1.view(), m.Star2.view(), m.Star3.view()};
    for (std::size_t k = 0; k < 3; ++k) {
      // Each star is compared with those before it in the same movie, without case, so one entered
      // twice counts once. For the first star the range is empty.
      const bool again = std::any_of(own, own + k, [&](std::string_view earlier) {
        return UpperText(earlier) == UpperText(own[k]);
      });
      if (!again) stars.Add(own[k]);
    }
    if (const auto minutes = ReadMinutes(m.RunTime.view())) {
      ++st.timed;
      st.minutes += *minutes;
    } else if (!m.RunTime.empty()) {
      ++st.unread;
    }
    for (int f = 0; f < FieldCount; ++f) st.empty[f] += FieldText(m, f).empty() ? 1 : 0;
  }
  st.byType = std::move(types).MostFirst();
  st.byRating = std::move(ratings).MostFirst();
  st.byStar = std::move(stars).MostFirst();
  // Rests on field 2 being the tape; a change in the order of the fields has to be followed here.
  st.noTape = st.empty[2];
  for (const ShelfTape& t : ShelfList(s, loans)) st.tapes += t.tape.empty() ? 0 : 1;
  st.tapesOut = static_cast<int>(
      std::count_if(loans.begin(), loans.end(), [](const Loan& l) { return l.Out(); }));
  return st;
}

std::vector<Figure> Figures(const CollectionStatistics& st) {
  std::vector<Figure> f;
  auto add = [&](const char* section, std::string key, long value) {
    f.push_back({section, std::move(key), std::to_string(value)});
  };
  add("Catalogue", "movies", st.movies);
  add("Catalogue", "tapes", st.tapes);
  add("Catalogue", "movies on no tape", st.noTape);
  // Rounds to the nearest tenth in whole numbers by working in twentieths: five movies on three
  // tapes give 100 / 3 = 33, then 34 / 2 = 17, shown as 1.7. The row is left out when there are no
  // tapes, which also avoids dividing by zero.
  if (st.tapes > 0)
    f.push_back({"Catalogue", "movies per tape",
                 OneDecimal(((st.movies - st.noTape) * 20L / st.tapes + 1) / 2)});
  add("Run time", "read as minutes", st.timed);
  add("Run time", "total minutes", st.minutes);
  f.push_back({"Run time", "total (h:mm)", HoursAndMinutes(st.minutes)});
  // Rounded to the nearest minute, halves up: 255 minutes over two movies give 510 / 2 = 255, then
  // 256 / 2 = 128.
  if (st.timed > 0) add("Run time", "average minutes", (st.minutes * 2 / st.timed + 1) / 2);
  add("Run time", "not read as minutes", st.unread);
  // The sections come out in this order, each list already sorted by MostFirst.
  const std::pair<const char*, const std::vector<TextCount>*> counted[] = {
      {"Type", &st.byType}, {"Rating", &st.byRating}, {"Star", &st.byStar}};
  for (const auto& [section, counts] : counted)
    for (const TextCount& c : *counts) add(section, Cp437ToUtf8(c.text), c.count);
  for (int field = 0; field < FieldCount; ++field)
    add("Empty fields", std::string(FieldLabels[field]), st.empty[field]);
  add("Loans", "tapes out", st.tapesOut);
  return f;
}

std::string FiguresForPerson(const std::vector<Figure>& figures) {
  std::size_t keyWidth = 0, valueWidth = 0;
  for (const Figure& f : figures) {
    keyWidth = std::max(keyWidth, Width(f.key));
    valueWidth = std::max(valueWidth, Width(f.value));
  }
  std::string text, section;
  for (const Figure& f : figures) {
    // A heading is written whenever the section changes, so the rows of a section must stand
    // together or its heading appears twice. The blank line goes before each heading but the
    // first.
    if (f.section != section) {
      text += (section.empty() ? "" : "\n") + f.section + "\n";
      section = f.section;
    }
    // Keys line up on the left and values on the right: the gap holds what the key lacks, two
    // blanks, and what the value lacks.
    text += "  " + f.key +
            std::string(keyWidth - Width(f.key) + 2 + valueWidth - Width(f.value), ' ') + f.value +
            "\n";
  }
  return text;
}

std::string FiguresCsv(const std::vector<Figure>& figures) {
  std::string csv = CsvLine({"section", "key", "value"});
  for (const Figure& f : figures) csv += CsvLine({f.section, f.key, f.value});
  return csv;
}
