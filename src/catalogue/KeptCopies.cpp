/*
 * Copies the catalogue's pair into a folder under backups/, lists the folders there whose marker
 * matches their pair, and removes the surplus. KeepCopyOfPair builds a copy under the fixed making
 * name, writes the marker after the pair, flushes, and then renames the folder to its lasting
 * name. ListBackups judges each folder through ReadCopy, and its newest-first order gives
 * KeepCopyOfPair the next sequence number and RotateKeptCopies its cut-off. Nothing is kept in
 * memory between calls: the folder names and markers are the whole state. Rotation takes the path
 * KeepCopyOfPair returned, so it comes after it.
 */
#include "catalogue/KeptCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/Journal.h"
#include "catalogue/KeptCopyMarker.h"
#include "catalogue/PairFiles.h"
#include "catalogue/TrustedFile.h"

namespace fs = std::filesystem;

namespace {

// Room left over for the rest of the disk's users, beyond the copy itself.
constexpr std::uintmax_t SpareRoom = 1 << 20;

std::string CopiesFolder(const std::string& folder) {
  return CatalogueFilePath(folder, KeptCopiesFolderName);
}

// ListBackups skips these names and RemoveLeftovers deletes folders that bear them. A new kind of
// temporary has to be added here, or it would be listed as foreign and stay for good.
bool IsOurTemporary(const std::string& name) {
  return name == KeptCopyMakingName || name == KeptCopyReadingName ||
         name.starts_with(KeptCopyRemovingPrefix);
}

// The first `size` bytes of a regular file, never waiting on a FIFO.
// The pair a copy is made from may be symbolic links; a copy's never.
std::string ReadStart(const std::string& path, std::size_t size, int flags = O_NOFOLLOW) {
  PosixFile file = OpenRegularFile(path, path, O_RDONLY | flags);
  std::string bytes(size, '\0');
  file.ReadExactly(bytes.data(), bytes.size());
  file.Close();
  return bytes;
}

// A marker only the catalogue's writers may have written, as a journal
// must be: a neighbour who can write into backups/ makes no copy of it.
std::string ReadMarkerFile(const std::string& path, const std::string& folder) {
  PosixFile file = OpenRegularFile(path, path, O_RDONLY | O_NOFOLLOW);
  const struct stat st = file.Status();
  const auto size = static_cast<std::size_t>(st.st_size);
  // An empty result means no marker: ParseMarker finds no format line in it, so ReadCopy turns the
  // folder down. The size is tested before a buffer of that size is made.
  if (size > KeptCopyMarkerMaxSize || !WrittenOnlyByPairWriters(st, folder)) return {};
  std::string bytes(size, '\0');
  file.ReadExactly(bytes.data(), bytes.size());
  file.Close();
  return bytes;
}

// Reads the fixed-size start of each file, which is what the marker's checksum covers:
// KeepCopyOfPair sums the same leading bytes, though it copies the files whole.
PairBytes ReadPairIn(const std::string& copy) {
  return {ReadStart(CatalogueFilePath(copy, RecordsFileName), RecordsFileSize),
          ReadStart(CatalogueFilePath(copy, CountFileName), CountFileSize)};
}

// The copy in folder `path` of the catalogue in folder, when it is one: a
// folder, not a link to one, with a marker of ours that the pair in it
// matches.
std::optional<KeptCopy> ReadCopy(const std::string& path, const std::string& folder) {
  struct stat st;
  // lstat describes a link itself, where stat would report the folder behind it and let it pass.
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  try {
    const auto marker =
        ParseMarker(ReadMarkerFile(CatalogueFilePath(path, KeptCopyMarkerName), folder));
    if (!marker) return std::nullopt;
    const auto checksum = marker->Checksum(MarkerPair);
    const auto sequence = marker->Number(MarkerSequence);
    const auto made = marker->Number(MarkerMade);
    // The pair is read last, once the three required fields are known to be there, so a folder
    // with a bad marker costs no read of the records.
    if (!checksum || !sequence || !made || PairChecksum(ReadPairIn(path)) != *checksum)
      return std::nullopt;
    // The replaced-by field is optional: when it is absent or malformed, replacedBy stays empty
    // and the folder still counts as a copy.
    return KeptCopy{path, static_cast<std::time_t>(*made), *sequence, *checksum,
                    marker->Checksum(MarkerReplacedBy)};
  } catch (const RunTimeError&) {
    // A file that cannot be read makes this one folder foreign and lets the listing go on.
    return std::nullopt;
  }
}

// UTC at a fixed width, so the names sort by time as plain text: time 0 gives
// "1970-01-01T000000Z".
std::string Stamp(std::time_t now) {
  std::tm t{};
  gmtime_r(&now, &t);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H%M%SZ", &t);
  return text.data();
}

// Passing 0 for the flags lets the count file be a symbolic link. Any count but 0 passes, a
// negative one too.
bool HoldsMovies(const std::string& folder) {
  const std::string count = ReadStart(CatalogueFilePath(folder, CountFileName), CountFileSize, 0);
  return CountFromBytes(static_cast<unsigned char>(count[0]),
                        static_cast<unsigned char>(count[1])) != 0;
}

// file_size throws filesystem_error when a file is missing; KeepCopyOfPair catches it and makes no
// copy.
std::uintmax_t PairSize(const std::string& folder) {
  std::uintmax_t size = 0;
  for (const char* name : {RecordsFileName, CountFileName})
    size += fs::file_size(CatalogueFilePath(folder, name));
  return size;
}

// Counts the blocks open to ordinary users, in units of f_frsize. With 1000 blocks of 4096 bytes,
// 4096000 are free, so a pair of up to 3047424 bytes fits beside the spare 1048576. A disk that
// cannot be asked counts as full.
bool RoomFor(const std::string& where, std::uintmax_t size) {
  struct statvfs disk;
  if (statvfs(where.c_str(), &disk) != 0) return false;
  return std::uintmax_t{disk.f_bavail} * disk.f_frsize >= size + SpareRoom;
}

// O_EXCL refuses a name that already exists, a link included. The file starts at mode 0600 so that
// nobody else can open it before its owner is settled. The owner is set before the mode because
// changing it may clear set-id bits. When the owner may not be given, the group alone is tried,
// and a refusal of that is ignored.
void WriteNew(const std::string& to, std::string_view bytes, const struct stat& like) {
  PosixFile copy(to, to, O_WRONLY | O_CREAT | O_EXCL, 0600, "creating");
  if (fchown(copy.fd(), like.st_uid, like.st_gid) != 0) (void)!fchown(copy.fd(), -1, like.st_gid);
  if (fchmod(copy.fd(), like.st_mode & 07777) != 0)
    FailWith(errno, FileAction::Write, "keeping " + to);
  copy.WriteAll(bytes.data(), bytes.size());
  copy.Sync();
  copy.Close();
}

// The copy is no more open to others than the file: its owner and mode
// where this user may give them, else this user's. Returns the first
// `size` bytes copied.
std::string CopyFile(const std::string& from, const std::string& to, std::size_t size) {
  PosixFile source = OpenRegularFile(from, from, O_RDONLY);
  const struct stat was = source.Status();
  std::string bytes(static_cast<std::size_t>(was.st_size), '\0');
  source.ReadExactly(bytes.data(), bytes.size());
  source.Close();
  WriteNew(to, bytes, was);
  // A source shorter than `size` is noticed after its copy is written; the exception makes
  // KeepCopyOfPair delete the whole making folder.
  if (bytes.size() < size) throw RunTimeError(100, "reading " + from);
  return bytes.substr(0, size);
}

// Eight hex digits no other machine sharing backups/, nor another save in
// the same second, will draw.
std::string RandomPart() {
  std::random_device source;
  std::array<char, 9> text{};
  std::snprintf(text.data(), text.size(), "%08x", static_cast<unsigned>(source()));
  return text.data();
}

// The made folder under its lasting name: its time and a random part.
std::string PutInPlace(const std::string& making, const std::string& folder) {
  const std::string copies = CopiesFolder(folder);
  const std::string stamp = Stamp(std::time(nullptr));
  for (;;) {
    std::string name = CatalogueFilePath(copies, (stamp + "-" + RandomPart()).c_str());
    if (rename(making.c_str(), name.c_str()) == 0) return name;
    // rename cannot replace a folder that has files in it and reports one of these two errors, so
    // the loop draws another random part under the same stamp. Any other error would repeat, so it
    // is thrown.
    if (errno != EEXIST && errno != ENOTEMPTY)
      FailWith(errno, FileAction::Write, "keeping " + name);
  }
}

// Renamed first, so that a stop part-way leaves a leftover no listing
// takes for a copy.
void RemoveCopy(const std::string& folder, const std::string& copy) {
  const std::string copies = CopiesFolder(folder);
  const std::string removing = CatalogueFilePath(
      copies, (KeptCopyRemovingPrefix + fs::path(copy).filename().string()).c_str());
  std::error_code ignored;
  // A leftover of the same name from an earlier attempt would make the rename fail.
  fs::remove_all(removing, ignored);
  // Deleting starts once the rename is flushed; otherwise a crash could bring back the lasting
  // name with files already gone. If the flush fails, the folder keeps its removing name and
  // RemoveLeftovers takes it.
  if (rename(copy.c_str(), removing.c_str()) != 0 || TryFlushFolder(copies) != 0) return;
  fs::remove_all(removing, ignored);
}

void RemoveLeftovers(const std::string& folder) {
  std::error_code failed, ignored;
  const std::string copies = CopiesFolder(folder);
  // When backups/ is missing, `failed` is set at once and the loop does not run. Links are passed
  // over, even under a temporary name.
  for (fs::directory_iterator entry(copies, failed), end; !failed && entry != end;
       entry.increment(failed))
    if (IsOurTemporary(entry->path().filename().string()) && entry->is_directory(ignored) &&
        !entry->is_symlink(ignored))
      fs::remove_all(entry->path(), ignored);
}

}  // namespace

// A missing or unreadable backups/ gives two empty lists, not an error.
BackupsListing ListBackups(const std::string& folder) {
  BackupsListing found;
  std::error_code failed;
  for (fs::directory_iterator entry(CopiesFolder(folder), failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = entry->path().filename().string();
    if (IsOurTemporary(name)) continue;
    if (auto copy = ReadCopy(CatalogueFilePath(CopiesFolder(folder), name.c_str()), folder))
      found.copies.push_back(std::move(*copy));
    else
      found.foreign.push_back(name);
  }
  // Two machines may give the same sequence number; the folder path then decides, later stamp
  // first, so the order does not depend on how the disk lists the entries.
  std::sort(found.copies.begin(), found.copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
    return a.sequence != b.sequence ? a.sequence > b.sequence : a.folder > b.folder;
  });
  std::sort(found.foreign.begin(), found.foreign.end());
  return found;
}

std::vector<KeptCopy> ListKeptCopies(const std::string& folder) {
  return ListBackups(folder).copies;
}

std::optional<std::string> KeepCopyOfPair(const std::string& folder, std::uint32_t replacedBy) {
  const std::string copies = CopiesFolder(folder);
  const std::string making = CatalogueFilePath(copies, KeptCopyMakingName);
  try {
    // Asked before anything is created, so a refusal leaves the disk untouched. The room is
    // measured in the catalogue's folder because backups/ may not exist yet.
    if (!HoldsMovies(folder) || !RoomFor(folder.empty() ? "." : folder, PairSize(folder)))
      return std::nullopt;
    // A new backups/ is flushed into its parent folder, or a crash could lose it along with the
    // copy inside. One that already exists is used as it is.
    if (mkdir(copies.c_str(), 0777) == 0)
      FlushFolder(folder.empty() ? "." : folder, "keeping " + copies);
    else if (errno != EEXIST)
      return std::nullopt;
    std::error_code ignored;
    // A save that was stopped may have left this folder, and mkdir would then fail.
    fs::remove_all(making, ignored);
    if (mkdir(making.c_str(), 0777) != 0) return std::nullopt;
    const std::string recordsPath = CatalogueFilePath(folder, RecordsFileName);
    PairBytes pair;
    pair.records =
        CopyFile(recordsPath, CatalogueFilePath(making, RecordsFileName), RecordsFileSize);
    pair.count = CopyFile(CatalogueFilePath(folder, CountFileName),
                          CatalogueFilePath(making, CountFileName), CountFileSize);
    // The new folder still has its making name, which the listing skips, so front() is the newest
    // of the earlier copies.
    const std::vector<KeptCopy> earlier = ListKeptCopies(folder);
    KeptCopyMarker marker;
    marker.SetChecksum(MarkerPair, PairChecksum(pair));
    marker.SetChecksum(MarkerReplacedBy, replacedBy);
    // Earlier sequences 7, 6 and 4 give 8; the gap is not filled.
    marker.SetNumber(MarkerSequence, earlier.empty() ? 1 : earlier.front().sequence + 1);
    marker.SetNumber(MarkerMade, static_cast<std::uint64_t>(std::time(nullptr)));
    struct stat like;
    if (stat(recordsPath.c_str(), &like) != 0) FailWith(errno, FileAction::Open, recordsPath);
    // The marker takes its owner and mode from the records file. It is written after the pair,
    // since a folder without a marker does not count as a copy.
    WriteNew(CatalogueFilePath(making, KeptCopyMarkerName), MarkerBytes(marker), like);
    // The folder's entries reach the disk before the rename, so the lasting name does not appear
    // there ahead of its contents.
    FlushFolder(making, "keeping " + making);
    const std::string made = PutInPlace(making, folder);
    FlushFolder(copies, "keeping " + copies);
    return made;
  } catch (const RunTimeError&) {
  } catch (const fs::filesystem_error&) {
  }
  std::error_code ignored;
  fs::remove_all(making, ignored);
  return std::nullopt;
}

void RotateKeptCopies(const std::string& folder, int keep, const std::string& justMade) {
  std::vector<KeptCopy> copies = ListKeptCopies(folder);
  // The paths are compared as text, so `folder` must be spelled as it was for KeepCopyOfPair.
  std::erase_if(copies, [&](const KeptCopy& c) { return c.folder == justMade; });
  // The copy just made takes one of the places: keep 5 leaves 4 others, and without a new copy 5.
  // Keep 0 leaves no others, but the new copy still stays.
  const std::size_t others =
      static_cast<std::size_t>(std::max(keep - (justMade.empty() ? 0 : 1), 0));
  for (std::size_t k = others; k < copies.size(); ++k) RemoveCopy(folder, copies[k].folder);
  // Comes after the removals, so that it also picks up a folder RemoveCopy renamed but could not
  // finish deleting.
  RemoveLeftovers(folder);
}
