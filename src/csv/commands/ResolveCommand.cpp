/*
 * Merges each pair of conflict copies back into the catalogue while holding the folder's lock. For
 * one pair, theirs is put together in a scratch folder and its checksum compared with that of the
 * pair in place: equal sums need no merge, otherwise a kept copy both came from serves as the base
 * for MergeHeld. The copies move into backups/ only once their pair has ended in StatusDone, and
 * the first pair that ends otherwise stops the run. Refusals and system failures arrive as
 * exceptions at ResolveCommand, which reports them and clears the scratch folder.
 */
#include "csv/commands/ResolveCommand.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/CatalogueLock.h"
#include "catalogue/ConflictCopies.h"
#include "catalogue/Journal.h"
#include "catalogue/JournaledSave.h"
#include "catalogue/KeptCopies.h"
#include "catalogue/PairFiles.h"
#include "catalogue/TrustedFile.h"
#include "csv/CommonAncestor.h"
#include "csv/FileErrors.h"
#include "csv/LockedPair.h"
#include "csv/ToolOutput.h"
#include "csv/ToolStatus.h"
#include "csv/commands/MergeCommand.h"

namespace fs = std::filesystem;

namespace {

// Far beyond any pair file: anything larger is none of ours.
constexpr std::size_t LargestPairFile = 16 << 20;

// Thrown when a file's writers, size or length rule it out, apart from the RunTimeError of a
// failed system call. ResolveCommand prints why as it stands, so it has to read as a whole
// message.
struct Refused {
  std::string why;
};

// A whole file of the folder, refused when anyone but the pair's writers
// could have written it.
std::string ReadPairFile(const std::string& folder, const std::string& name) {
  const std::string path = CatalogueFilePath(folder, name.c_str());
  // O_NOFOLLOW makes the open fail when the name itself is a symbolic link.
  PosixFile file = OpenRegularFile(path, path, O_RDONLY | O_NOFOLLOW);
  // The status is asked of the open file, not of its path, so the checks below and the read
  // concern the same file even if the name is replaced meanwhile.
  const struct stat st = file.Status();
  if (!WrittenOnlyByPairWriters(st, folder))
    throw Refused{path + ": others may write it, so it is left as it is"};
  const auto size = static_cast<std::size_t>(st.st_size);
  // Tested before the string is allocated. The limit is 16 << 20, or 16777216 bytes, and a file of
  // exactly that size still passes.
  if (size > LargestPairFile) throw Refused{path + ": too large for a catalogue file"};
  std::string bytes(size, '\0');
  file.ReadExactly(bytes.data(), bytes.size());
  file.Close();
  return bytes;
}

// The sum covers only the fixed leading part of each file, so bytes after it do not make two pairs
// differ. The length test comes first because substr would quietly return a shorter piece.
std::uint32_t ChecksumOf(const std::string& records, const std::string& count) {
  if (records.size() < RecordsFileSize || count.size() < CountFileSize)
    throw Refused{"a catalogue file shorter than its records"};
  return PairChecksum({records.substr(0, RecordsFileSize), count.substr(0, CountFileSize)});
}

// Theirs under the pair's own names in backups/.reading, for the merge to
// read as a catalogue folder; a file that did not conflict is the one in
// place, which both sides hold.
struct TheirPair {
  std::string folder;
  std::uint32_t checksum;
};

// The caller removes the folder returned. When this throws halfway, the cleanup at the end of
// ResolveCommand does.
TheirPair PutTheirsTogether(const std::string& folder, const ConflictPair& c) {
  const std::string copies = CatalogueFilePath(folder, KeptCopiesFolderName);
  const std::string reading = CatalogueFilePath(copies, KeptCopyReadingName);
  std::error_code ignored;
  // An error here can be ignored: if anything is left of the folder, the mkdir for it below fails,
  // since that one does not accept EEXIST.
  fs::remove_all(reading, ignored);
  if (mkdir(copies.c_str(), 0777) != 0 && errno != EEXIST)
    FailWith(errno, FileAction::Write, "making " + copies);
  if (mkdir(reading.c_str(), 0700) != 0) FailWith(errno, FileAction::Write, "making " + reading);
  // If only the count file conflicted, c.records is empty and the records come from the pair in
  // place, joined with the conflicting count.
  const std::string records = ReadPairFile(folder, c.records.empty() ? RecordsFileName : c.records);
  const std::string count = ReadPairFile(folder, c.count.empty() ? CountFileName : c.count);
  for (const auto& [name, bytes] :
       {std::pair{RecordsFileName, &records}, {CountFileName, &count}}) {
    const std::string path = CatalogueFilePath(reading, name);
    PosixFile file(path, path, O_WRONLY | O_CREAT | O_EXCL, 0600, "writing");
    file.WriteAll(bytes->data(), bytes->size());
    file.Close();
  }
  return {reading, ChecksumOf(records, count)};
}

// Read anew for each conflict pair, because merging an earlier one may have changed the pair in
// place.
std::uint32_t OurChecksum(const std::string& folder) {
  return ChecksumOf(ReadPairFile(folder, RecordsFileName), ReadPairFile(folder, CountFileName));
}

// Into backups/ under their own names, which the sync tool then carries
// there on the other machine too.
void PutAway(const std::string& folder, const ConflictPair& c, std::ostream& out) {
  const std::string copies = CatalogueFilePath(folder, KeptCopiesFolderName);
  std::vector<std::string> names = c.others;
  // An empty name means that file did not conflict. It must be skipped, as the path built from it
  // would not name a copy.
  for (const std::string& name : {c.records, c.count})
    if (!name.empty()) names.push_back(name);
  for (const std::string& name : names) {
    const std::string from = CatalogueFilePath(folder, name.c_str());
    const std::string to = CatalogueFilePath(copies, name.c_str());
    // rename replaces a file of the same name already in backups/.
    if (rename(from.c_str(), to.c_str()) != 0) FailWith(errno, FileAction::Write, "moving " + from);
    out << "moved " << from << " into " << copies << "\n";
  }
  // The folder that gained the names is flushed before the one that lost them.
  FlushFolder(copies, "moving into " + copies);
  FlushFolder(folder.empty() ? "." : folder, "moving into " + copies);
}

int ResolveOne(const ResolveRequest& r, const CatalogueLock& lock, const ConflictPair& c,
               std::ostream& out, std::ostream& err) {
  const std::string shown = c.records.empty() ? c.count : c.records;
  out << "conflict copies from " << c.source << ": " << shown << "\n";
  const std::uint32_t ours = OurChecksum(r.folder);
  const TheirPair theirs = PutTheirsTogether(r.folder, c);
  int status = StatusDone;
  if (theirs.checksum == ours) {
    out << "the same pair as " << CatalogueFilePath(r.folder, RecordsFileName) << "\n";
  } else if (const auto base = CommonAncestor(ListKeptCopies(r.folder), ours, theirs.checksum)) {
    out << "from the kept copy " << base->folder << "\n";
    const MergeRequest m{r.folder, base->folder, theirs.folder, r.prefer, false, r.keptCopies};
    status = MergeHeld(m, lock, out, err).status;
  } else {
    err << ToolName << ": " << shown << ": no kept copy in "
        << CatalogueFilePath(r.folder, KeptCopiesFolderName)
        << " that both pairs came from; merge BASE with a catalogue both came from merges them\n";
    status = StatusProblem;
  }
  // Removed whatever the status, since a later pair builds its own under the same name.
  std::error_code ignored;
  fs::remove_all(theirs.folder, ignored);
  if (status == StatusDone) PutAway(r.folder, c, out);
  return status;
}

}  // namespace

int ResolveCommand(const ResolveRequest& r, std::ostream& out, std::ostream& err) {
  // Searched before locking, so a folder without conflict copies is neither locked nor changed.
  const std::vector<ConflictPair> found = FindConflictCopies(r.folder);
  if (found.empty()) {
    out << "no conflict copies of " << CatalogueFilePath(r.folder, RecordsFileName) << "\n";
    return StatusDone;
  }
  try {
    const CatalogueLock lock(r.folder);
    if (const int refused = RefusedLock(lock, err); refused != 0) return refused;
    // Journals are settled before ResolveOne takes any checksum, since the pair in place is what
    // theirs is compared with.
    SettleJournals(lock, r.keptCopies);
    // Pairs resolved before a failing one stay merged and put away.
    for (const ConflictPair& c : found)
      if (const int status = ResolveOne(r, lock, c, out, err); status != StatusDone) return status;
    return StatusDone;
  } catch (const Refused& e) {
    err << ToolName << ": " << e.why << "\n";
  } catch (const RunTimeError& e) {
    err << ToolName << ": " << Describe(e) << "\n";
  }
  // Reached only after an exception, when PutTheirsTogether may have left its folder behind.
  std::error_code ignored;
  fs::remove_all(
      CatalogueFilePath(CatalogueFilePath(r.folder, KeptCopiesFolderName), KeptCopyReadingName),
      ignored);
  return StatusProblem;
}
