/*
 * Groups the catalogue's movies by a simplified name and reports each one that follows another in
 * its group. The key drops one article, then the blanks, from the upper-cased name. Within a group
 * an earlier movie on the same tape is preferred as the match over the group's first. The command
 * reads the stored catalogue, prints one line for each match and writes only a reading problem to
 * err.
 */
#include "csv/LikeMovies.h"

#include <array>
#include <map>

#include "base/TextHelpers.h"
#include "csv/MovieColumns.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolStatus.h"

namespace {

constexpr std::array<std::string_view, 3> Articles = {"THE", "A", "AN"};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The name without "The " in front or ", The" at the end, upper-cased.
std::string WithoutArticle(std::string_view name) {
  std::string upper = UpperText(Trimmed(name));
  const std::string_view n = upper;
  for (const std::string_view article : Articles) {
    // The blank after the article must be there, so "THEN" keeps its first letters, and the size
    // test makes sure a name remains.
    if (n.size() > article.size() + 1 && n.starts_with(article) && n[article.size()] == ' ')
      return std::string(n.substr(article.size() + 1));
    // The last comma is the one that counts: "GOOD, THE BAD, THE" loses only its final article. A
    // comma in first place is left alone, as nothing would remain before it.
    const std::size_t comma = n.rfind(',');
    if (comma != std::string_view::npos && comma > 0 && Trimmed(n.substr(comma + 1)) == article)
      return std::string(n.substr(0, comma));
  }
  return upper;
}

bool SameTape(const MovieRec& a, const MovieRec& b) {
  return UpperText(a.Tape.view()) == UpperText(b.Tape.view());
}

}  // namespace

std::string LikenessKey(std::string_view name) {
  std::string key;
  for (const char c : WithoutArticle(name))
    if (c != ' ') key += c;
  return key;
}

std::vector<LikeMovie> FindLikeMovies(const Catalogue& s) {
  std::map<std::string, std::vector<int>> groups;
  // The map orders its groups by key, so this list keeps the order in which they first came. The
  // pointers stay good because a std::map does not move its elements when others are inserted.
  std::vector<std::vector<int>*> inOrder;
  for (int slot = 1; slot <= s.MovieCount; ++slot) {
    auto [group, made] = groups.try_emplace(LikenessKey(s.Movies[slot].Name.view()));
    if (made) inOrder.push_back(&group->second);
    group->second.push_back(slot);
  }
  std::vector<LikeMovie> likes;
  for (const std::vector<int>* group : inOrder)
    for (std::size_t k = 1; k < group->size(); ++k) {
      const int slot = (*group)[k];
      // The group's first is the answer unless the loop finds an earlier movie on the same tape.
      // With slots 1, 4 and 9 on tapes 12, 7 and 7, slot 4 is a copy of 1, and slot 9 duplicates
      // 4.
      LikeMovie like{slot, group->front(), false};
      for (std::size_t e = 0; e < k && !like.sameTape; ++e)
        if (SameTape(s.Movies[(*group)[e]], s.Movies[slot])) like = {slot, (*group)[e], true};
      likes.push_back(like);
    }
  return likes;
}

std::string DescribeLike(const Catalogue& s, const LikeMovie& like) {
  return std::to_string(like.slot) + " " + ShownMovie(s.Movies[like.slot]) +
         (like.sameTape ? " duplicates " : " is a copy of ") + std::to_string(like.of) + " " +
         ShownMovie(s.Movies[like.of]);
}

int DupesCommand(const std::string& folder, std::ostream& out, std::ostream& err) {
  Catalogue s;
  if (const std::string problem = ReadStoredCatalogue(folder, s); !problem.empty()) {
    err << ToolName << ": " << problem << "\n";
    return StatusProblem;
  }
  const std::vector<LikeMovie> likes = FindLikeMovies(s);
  for (const LikeMovie& like : likes) out << DescribeLike(s, like) << "\n";
  // Finding none is a result like any other: it goes to out, and the status is still StatusDone.
  if (likes.empty()) out << "no likely duplicates among " << s.MovieCount << " movies\n";
  out.flush();
  return StatusDone;
}
