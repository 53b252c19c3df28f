/*
 * Compares two catalogues in two passes and turns what is left over into lines of text. The first
 * pass marks identical movies on both sides, so that a movie in another slot is no difference; the
 * second groups the unmarked slots by name and pairs them off in slot order. DiffCommand reads
 * both catalogues before it compares, prints the lines and takes its status from whether there
 * were any.
 */
#include "csv/CatalogueDiff.h"

#include <algorithm>
#include <map>

#include "catalogue/MovieFields.h"
#include "catalogue/SortByName.h"
#include "csv/Cp437Text.h"
#include "csv/JoinMovies.h"
#include "csv/MovieColumns.h"
#include "csv/StoredCatalogue.h"
#include "csv/StoredPair.h"
#include "csv/ToolStatus.h"

namespace {

// The name stays beside the finished text because the text begins with the kind of change and so
// cannot be sorted by name itself.
struct Line {
  Text<40> name;
  std::string text;
};

std::string Quoted(std::string_view cp437) { return "\"" + Cp437ToUtf8(cp437) + "\""; }

std::string Changes(const MovieRec& from, const MovieRec& to) {
  std::string changes;
  for (int f = 0; f < FieldCount; ++f)
    if (FieldText(from, f) != FieldText(to, f))
      changes += (changes.empty() ? "" : ", ") + std::string(ColumnNames[f]) + " " +
                 Quoted(FieldText(from, f)) + " to " + Quoted(FieldText(to, f));
  return changes;
}

// The slots of a catalogue not matched yet, by name, in slot order.
std::map<std::string_view, std::vector<int>> ByName(const Catalogue& s,
                                                    const std::vector<bool>& matched) {
  // The keys are views into the movies' own names, so the catalogue must outlive the map and its
  // records must not move meanwhile.
  std::map<std::string_view, std::vector<int>> names;
  for (int slot = 1; slot <= s.MovieCount; ++slot)
    if (!matched[slot]) names[s.Movies[slot].Name.view()].push_back(slot);
  return names;
}

}  // namespace

std::vector<std::string> CompareCatalogues(const Catalogue& a, const Catalogue& b) {
  // Indexed by slot, which starts at 1, so element 0 is unused. Marking both sides lets a movie
  // pair only once: two identical copies in a against one in b leave a copy over, which is
  // reported as removed.
  std::vector<bool> inA(a.MovieCount + 1), inB(b.MovieCount + 1);
  for (int sb = 1; sb <= b.MovieCount; ++sb)
    for (int sa = 1; sa <= a.MovieCount && !inB[sb]; ++sa)
      if (!inA[sa] && a.Movies[sa].Name.view() == b.Movies[sb].Name.view() &&
          SameMovie(a.Movies[sa], b.Movies[sb]))
        inA[sa] = inB[sb] = true;

  std::vector<Line> lines;
  auto namesB = ByName(b, inB);
  for (auto& [name, slotsA] : ByName(a, inA)) {
    // Where b has no unmatched movie of this name, this adds an empty list; k then stays 0 and all
    // slots of a are reported removed.
    std::vector<int>& slotsB = namesB[name];
    std::size_t k = 0;
    for (; k < slotsA.size() && k < slotsB.size(); ++k)
      lines.push_back(
          {a.Movies[slotsA[k]].Name, "changed " + ShownMovie(a.Movies[slotsA[k]]) + ": " +
                                         Changes(a.Movies[slotsA[k]], b.Movies[slotsB[k]])});
    for (std::size_t r = k; r < slotsA.size(); ++r)
      lines.push_back({a.Movies[slotsA[r]].Name, "removed " + ShownMovie(a.Movies[slotsA[r]])});
    // Slots already paired must go, or the loop over namesB would report them as added. With slots
    // 3 and 7 in a and 5 in b, 3 is changed to 5, 7 is removed, and 5 is erased here.
    slotsB.erase(slotsB.begin(), slotsB.begin() + static_cast<std::ptrdiff_t>(k));
  }
  for (const auto& [name, slotsB] : namesB)
    for (const int slot : slotsB)
      lines.push_back({b.Movies[slot].Name, "added " + ShownMovie(b.Movies[slot])});
  // Additions were appended after everything else and have to be sorted in among the other names;
  // a stable sort keeps the slot order within one name.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& x, const Line& y) { return NameBefore(x.name, y.name); });
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const Line& line : lines) texts.push_back(line.text);
  return texts;
}

int DiffCommand(const std::string& folder, const std::string& a, const std::string& b,
                std::ostream& out, std::ostream& err) {
  constexpr int Trouble = 2;
  Catalogue catalogues[2];
  const std::string* operands[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    std::string why;
    const std::optional<std::string> at = CatalogueFolder(folder, *operands[k], why);
    if (at) why = ReadStoredCatalogue(*at, catalogues[k]);
    if (!why.empty()) {
      err << ToolName << ": " << why << "\n";
      return Trouble;
    }
  }
  const std::vector<std::string> lines = CompareCatalogues(catalogues[0], catalogues[1]);
  for (const std::string& line : lines) out << line << "\n";
  out.flush();
  return lines.empty() ? StatusDone : StatusProblem;
}
