/*
 * Writes the catalogue in memory to a pair of its own and finds such pairs again. They go into a
 * recovery folder beside the catalogue or, where that takes no new files, under the state folder
 * that catalogues share. An origin file with each pair holds the catalogue's absolute path and, if
 * the catalogue on disk could be read, its checksum at that moment. FindRecoveryPairs matches the
 * path in the shared folder and hands the checksum on as madeFrom, which OlderThanLastSave prefers
 * to file times.
 */
#include "catalogue/RecoveryPairs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <utility>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"

namespace {

namespace fs = std::filesystem;

// Which catalogue a pair under the shared state folder belongs to.
constexpr const char* OriginFileName = "origin";

// Resolving links and relative parts gives one spelling to a folder reached by different routes,
// which the comparison with the origin line needs. If that fails, the folder is used as given.
std::string Absolute(const std::string& folder) {
  char resolved[PATH_MAX];
  return realpath(folder.empty() ? "." : folder.c_str(), resolved) ? resolved : folder;
}

std::string BesideCatalogue(const std::string& folder) {
  return CatalogueFilePath(folder, "recovery");
}

std::string InStateFolder(const std::string& stateHome) { return stateHome + "/cassadex/recovery"; }

// These errors concern this place alone (rights, a read-only disk, space or quota), so
// WriteRecoveryPair tries the next one; it stops at others.
bool RefusesNewFiles(int err) {
  return err == EACCES || err == EPERM || err == EROFS || err == ENOSPC || err == EDQUOT;
}

// mkdir, and its parents; 0 or the errno.
int MakeFolders(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return ec ? ec.value() : 0;
}

std::string Stamp(std::time_t when) {
  char text[32];
  std::tm local;
  localtime_r(&when, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

// A folder of its own for the pair: one more hang-up in the same second
// gets the next number.
int MakePairFolder(const std::string& under, std::string& made) {
  // Set before anything can fail, so that the caller's error message has a path to name.
  made = under;
  if (const int err = MakeFolders(under); err != 0) return err;
  const std::string stamp = under + "/" + Stamp(std::time(nullptr));
  for (int n = 1;; ++n) {
    // The first try has no number; the next ones end in "-2", "-3" and so on.
    made = n == 1 ? stamp : stamp + "-" + std::to_string(n);
    if (mkdir(made.c_str(), 0777) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
}

// 0 stands for a file that cannot be examined. 2 s and 5 ns give 2000000005.
std::int64_t FileWrittenNs(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

constexpr int ChecksumDigits = 8;

std::string ChecksumText(std::uint32_t checksum) {
  char text[ChecksumDigits + 1];
  std::snprintf(text, sizeof text, "%08x", checksum);
  return text;
}

std::optional<std::uint32_t> ChecksumFromText(const std::string& text) {
  std::uint32_t checksum = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, checksum, 16);
  if (text.size() != ChecksumDigits || ec != std::errc() || stop != end) return std::nullopt;
  return checksum;
}

// 0 or the errno of the step that failed.
int WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = 0;
  while (err == 0 && !bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes would loop for ever, so it is reported as a full disk.
    if (n <= 0) err = n < 0 ? errno : ENOSPC;
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // EINVAL and ENOTSUP say that the file system cannot flush this file, which is accepted.
  if (err == 0 && fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;
  // The file is closed even after a failure, but the earlier error is the one kept.
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The pair in a new folder under `under`; what a failure wrote is removed.
int WritePairUnder(const std::string& under,
                   const std::vector<std::pair<const char*, std::string>>& files,
                   std::string& pair) {
  int err = MakePairFolder(under, pair);
  // Must return before the clean-up below: `pair` may still name `under` itself, and remove_all
  // would delete the other recovery pairs in it.
  if (err != 0) return err;
  for (const auto& [name, bytes] : files)
    if (err == 0) err = WriteNewFile(CatalogueFilePath(pair, name), bytes);
  if (err == 0) err = TryFlushFolder(pair);
  if (err != 0) {
    std::error_code ignored;
    fs::remove_all(pair, ignored);
  }
  return err;
}

// The origin file's lines, never waiting on a FIFO; empty when it is no
// regular file or far larger than an origin.
std::vector<std::string> OriginLines(const std::string& path) {
  // Room for the longest path, the checksum line and their newlines.
  constexpr std::size_t MaxOrigin = PATH_MAX + 64;
  std::vector<std::string> lines;
  try {
    PosixFile file = OpenRegularFile(path, path, O_RDONLY | O_NOFOLLOW);
    const auto size = static_cast<std::size_t>(file.Status().st_size);
    if (size > MaxOrigin) return lines;
    std::string text(size, '\0');
    file.ReadExactly(text.data(), text.size());
    file.Close();
    for (std::size_t at = 0; at < text.size();) {
      // Without a last newline find gives npos, and min cuts the line at the end of the text.
      const std::size_t end = std::min(text.find('\n', at), text.size());
      lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  } catch (const RunTimeError&) {
  }
  return lines;
}

}  // namespace

std::string WriteRecoveryPair(const Catalogue& s, const std::string& folder,
                              const std::string& stateHome) {
  const PairBytes bytes = StoredPair(s);
  const std::optional<std::uint32_t> madeFrom = ReadCatalogueOnDisk(folder).checksum;
  // The order matters: the count file comes last, and FindRecoveryPairs skips a folder without
  // one, so a write stopped before it is not offered as a pair.
  const std::vector<std::pair<const char*, std::string>> files = {
      {OriginFileName, Absolute(folder) + "\n" + (madeFrom ? ChecksumText(*madeFrom) + "\n" : "")},
      {RecordsFileName, bytes.records},
      {CountFileName, bytes.count}};
  std::string pair;
  int err = 0;
  for (const std::string& under : {BesideCatalogue(folder), InStateFolder(stateHome)}) {
    err = WritePairUnder(under, files, pair);
    if (err == 0) return pair;
    if (!RefusesNewFiles(err)) break;
  }
  FailWith(err, FileAction::Write, "creating a recovery copy in " + pair);
}

std::vector<RecoveryPair> FindRecoveryPairs(const std::string& folder,
                                            const std::string& stateHome) {
  const std::string origin = Absolute(folder);
  std::vector<RecoveryPair> pairs;
  for (const bool shared : {false, true}) {
    std::error_code ec;
    const std::string under = shared ? InStateFolder(stateHome) : BesideCatalogue(folder);
    // A missing folder sets `ec` and gives an empty range, so having no pairs is no error.
    for (const fs::directory_entry& entry : fs::directory_iterator(under, ec)) {
      const std::string path = entry.path().string();
      // The shared folder holds the pairs of every catalogue.
      const std::vector<std::string> lines = OriginLines(path + "/" + OriginFileName);
      // Beside the catalogue no origin is needed, so pairs there are still found after the folder
      // has been moved.
      if (shared && (lines.empty() || lines[0] != origin)) continue;
      const std::int64_t written = FileWrittenNs(CatalogueFilePath(path, CountFileName));
      if (written != 0)
        pairs.push_back(
            {path, written, lines.size() > 1 ? ChecksumFromText(lines[1]) : std::nullopt});
    }
  }
  // Newest first; RecoveryWaitingMessage names the front one as the newest.
  std::sort(pairs.begin(), pairs.end(), [](const RecoveryPair& a, const RecoveryPair& b) {
    return a.written != b.written ? a.written > b.written : a.path > b.path;
  });
  return pairs;
}

CatalogueOnDisk ReadCatalogueOnDisk(const std::string& folder) {
  CatalogueOnDisk found{std::nullopt, FileWrittenNs(CatalogueFilePath(folder, CountFileName))};
  Catalogue disk;
  try {
    AllocateCatalogue(disk);
    ReadCatalogue(disk, folder, PairLockWait{std::chrono::milliseconds(0), {}, {}});
    found.checksum = PairChecksum(StoredPair(disk));
  } catch (const RunTimeError&) {
    // A catalogue that does not read leaves file times to decide.
  }
  return found;
}

bool OlderThanLastSave(const RecoveryPair& pair, const CatalogueOnDisk& catalogue) {
  // With both checksums known, file times do not matter: a pair made from 1a2b3c4d is current
  // while the disk still holds 1a2b3c4d, and older once another save has changed it.
  if (pair.madeFrom && catalogue.checksum) return *pair.madeFrom != *catalogue.checksum;
  // Equal times do not make the pair older, nor does a missing catalogue, whose time is 0.
  return pair.written < catalogue.written;
}

// `pairs` must not be empty, since front() is read.
std::string RecoveryWaitingMessage(const std::vector<RecoveryPair>& pairs) {
  return "cassadex: " +
         (pairs.size() == 1 ? std::string("a recovery copy of unsaved changes waits in ")
                            : std::to_string(pairs.size()) +
                                  " recovery copies of unsaved changes wait, the newest in ") +
         pairs.front().path + "; cassadex-csv recover shows what each holds";
}
