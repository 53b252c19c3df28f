/*
 * Shows the recovery copies that wait for a catalogue, or makes one of them the catalogue. Both
 * ways start from the same search, and the number a user gives is a place in the list that search
 * returns. Listing compares each copy with the current catalogue and changes nothing. Applying
 * reads the chosen copy first, then takes the lock, settles journals, checks the copy's age and
 * saves, in that order.
 */
#include "csv/commands/RecoverCommand.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/JournaledSave.h"
#include "catalogue/RecoveryPairs.h"
#include "csv/Cp437Text.h"
#include "csv/FileErrors.h"
#include "csv/JoinMovies.h"
#include "csv/LockedPair.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"

namespace {

// Names may repeat, hence a multimap. The pointers lead into s, which must outlive the result and
// keep its movies in place.
std::multimap<std::string, const MovieRec*> ByName(const Catalogue& s) {
  std::multimap<std::string, const MovieRec*> movies;
  for (int slot = 1; slot <= s.MovieCount; ++slot)
    movies.emplace(std::string(s.Movies[slot].Name.view()), &s.Movies[slot]);
  return movies;
}

bool Read(const std::string& folder, Catalogue& s, std::ostream& err) {
  const std::string problem = ReadStoredCatalogue(folder, s);
  if (!problem.empty()) err << ToolName << ": " << problem << "\n";
  return problem.empty();
}

int List(const std::string& folder, const std::vector<RecoveryPair>& pairs, std::ostream& out,
         std::ostream& err) {
  if (pairs.empty()) {
    out << "no recovery copies wait for the catalogue in "
        << (folder.empty() ? std::string(".") : folder) << "\n";
    return StatusDone;
  }
  Catalogue catalogue;
  // The catalogue is what every copy is compared with, so when it cannot be read nothing is
  // listed.
  if (!Read(folder, catalogue, err)) return StatusProblem;
  const CatalogueOnDisk now = ReadCatalogueOnDisk(folder);
  for (std::size_t n = 0; n < pairs.size(); ++n) {
    Catalogue pair;
    // The time is kept in nanoseconds and cut to whole seconds: 5900000000 becomes 5.
    const auto written = static_cast<std::time_t>(pairs[n].written / 1000000000);
    out << n + 1 << "  " << pairs[n].path << "  " << LocalTime(written) << "  ";
    // A damaged pair is shown as one and hides none after it.
    if (const std::string problem = ReadStoredCatalogue(pairs[n].path, pair); !problem.empty()) {
      out << "unreadable: " << problem << "\n";
      continue;
    }
    out << Movies(pair.MovieCount)
        << (OlderThanLastSave(pairs[n], now) ? "  (older than the catalogue's last save)" : "")
        << "\n";
    const auto differences = PairDifferences(pair, catalogue);
    for (const std::string& line : differences) out << "   " << line << "\n";
    if (differences.empty()) out << "   the same movies as the catalogue\n";
  }
  return StatusDone;
}

int Apply(const std::string& folder, const std::vector<RecoveryPair>& pairs, int n, bool force,
          int keptCopies, std::ostream& out, std::ostream& err) {
  // The test for n below 1 comes first, so the cast never sees a negative number. With 3 copies, 1
  // to 3 are taken, and 3 picks index 2.
  if (n < 1 || static_cast<std::size_t>(n) > pairs.size()) {
    err << ToolName << ": no recovery copy " << n << "; there "
        << (pairs.size() == 1 ? "is 1" : "are " + std::to_string(pairs.size())) << "\n";
    return StatusProblem;
  }
  const RecoveryPair& chosen = pairs[static_cast<std::size_t>(n) - 1];
  Catalogue pair;
  // Read before the lock is asked for, so a damaged copy is refused without touching the catalogue
  // or its journals.
  if (!Read(chosen.path, pair, err)) return StatusProblem;
  try {
    CatalogueLock lock(folder);
    if (const int refused = RefusedLock(lock, err); refused != 0) return refused;
    lock.SetPairWait(ToolLockWait(err));
    // Judged against the pair a stopped save's journal makes the catalogue,
    // which the next start would otherwise write over this one.
    SettleJournals(lock, keptCopies);
    // The catalogue's state is read afresh here, after the settling, as that may have changed when
    // it was last saved.
    if (!force && OlderThanLastSave(chosen, ReadCatalogueOnDisk(folder))) {
      err << ToolName << ": " << chosen.path
          << " is older than the catalogue's last save; --force makes it the catalogue all the "
             "same\n";
      return StatusProblem;
    }
    WriteCatalogue(pair, lock, MissingCount::IsMade, keptCopies);
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
    return StatusProblem;
  }
  out << chosen.path << " is the catalogue now, " << Movies(pair.MovieCount) << "\n";
  return StatusDone;
}

}  // namespace

// Tells what the catalogue would gain, change and lose if the pair took its place. Movies are
// matched by name: with A and B in the catalogue, and a differing A and a new C in the pair, the
// lines are "changes A", "adds C", "drops B". An empty result means no difference was found.
std::vector<std::string> PairDifferences(const Catalogue& pair, const Catalogue& catalogue) {
  const auto before = ByName(catalogue), after = ByName(pair);
  std::vector<std::string> lines;
  for (const auto& [name, movie] : after) {
    const auto [from, to] = before.equal_range(name);
    // With several movies of one name, a single identical one in the catalogue is enough for this
    // movie to count as unchanged.
    const bool kept =
        std::any_of(from, to, [&, m = movie](const auto& b) { return SameMovie(*b.second, *m); });
    if (from == to)
      lines.push_back("adds " + Cp437ToUtf8(name));
    else if (!kept)
      lines.push_back("changes " + Cp437ToUtf8(name));
  }
  // Goes by name alone, since a movie whose name is still in the pair was dealt with above.
  for (const auto& [name, movie] : before)
    if (!after.contains(name)) lines.push_back("drops " + Cp437ToUtf8(name));
  return lines;
}

int RecoverCommand(const std::string& folder, int apply, bool force, const Settings& settings,
                   std::ostream& out, std::ostream& err) {
  const std::vector<RecoveryPair> pairs = FindRecoveryPairs(folder, settings.stateHome);
  // Zero stands for no choice and lists the copies, with force unused; any other number, a
  // negative one too, goes to Apply, which checks its range.
  return apply == 0 ? List(folder, pairs, out, err)
                    : Apply(folder, pairs, apply, force, settings.keptCopies, out, err);
}
