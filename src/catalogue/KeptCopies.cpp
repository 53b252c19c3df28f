#include "catalogue/KeptCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "base/PosixFile.h"
#include "base/RunTimeError.h"
#include "catalogue/PairFiles.h"

namespace fs = std::filesystem;

namespace {

// Room left over for the rest of the disk's users, beyond the copy itself.
constexpr std::uintmax_t SpareRoom = 1 << 20;

const std::regex CopyName(
    "([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2})([0-9]{2})([0-9]{2})Z-([0-9]{1,9})");

std::string CopiesFolder(const std::string& folder) {
  return CatalogueFilePath(folder, KeptCopiesFolderName);
}

struct Named {
  std::string stamp;  // sorts as the times do
  int counter;
  KeptCopy copy;
};

std::vector<Named> CopiesIn(const std::string& folder) {
  std::vector<Named> found;
  std::error_code failed;
  for (fs::directory_iterator entry(CopiesFolder(folder), failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = entry->path().filename().string();
    std::smatch m;
    if (!std::regex_match(name, m, CopyName) || !entry->is_directory(failed)) continue;
    std::tm t{};
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    t.tm_hour = std::stoi(m[4]);
    t.tm_min = std::stoi(m[5]);
    t.tm_sec = std::stoi(m[6]);
    found.push_back({name.substr(0, name.find('Z')),
                     std::stoi(m[7]),
                     {CatalogueFilePath(CopiesFolder(folder), name.c_str()), timegm(&t)}});
  }
  std::sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
    return a.stamp != b.stamp ? a.stamp > b.stamp : a.counter > b.counter;
  });
  return found;
}

std::string Stamp(std::time_t now) {
  std::tm t{};
  gmtime_r(&now, &t);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%dT%H%M%SZ", &t);
  return text.data();
}

bool HoldsMovies(const std::string& folder) {
  const std::string name = CatalogueFilePath(folder, CountFileName);
  PosixFile count(name, name, O_RDONLY, 0, "opening");
  std::array<unsigned char, CountFileSize> bytes{};
  count.ReadExactly(bytes.data(), bytes.size());
  count.Close();
  return CountFromBytes(bytes[0], bytes[1]) != 0;
}

std::uintmax_t PairSize(const std::string& folder) {
  std::uintmax_t size = 0;
  for (const char* name : {RecordsFileName, CountFileName})
    size += fs::file_size(CatalogueFilePath(folder, name));
  return size;
}

bool RoomFor(const std::string& where, std::uintmax_t size) {
  struct statvfs disk;
  if (statvfs(where.c_str(), &disk) != 0) return false;
  return std::uintmax_t{disk.f_bavail} * disk.f_frsize >= size + SpareRoom;
}

// The copy is no more open to others than the file: its owner and mode
// where this user may give them, else this user's.
void CopyFile(const std::string& from, const std::string& to) {
  PosixFile source(from, from, O_RDONLY, 0, "opening");
  const struct stat was = source.Status();
  std::string bytes(static_cast<std::size_t>(was.st_size), '\0');
  source.ReadExactly(bytes.data(), bytes.size());
  source.Close();
  PosixFile copy(to, to, O_WRONLY | O_CREAT | O_EXCL, 0600, "creating");
  if (fchown(copy.fd(), was.st_uid, was.st_gid) != 0) (void)!fchown(copy.fd(), -1, was.st_gid);
  if (fchmod(copy.fd(), was.st_mode & 07777) != 0)
    FailWith(errno, FileAction::Write, "keeping " + to);
  copy.WriteAll(bytes.data(), bytes.size());
  copy.Sync();
  copy.Close();
}

// The made folder under its lasting name; the counter tells apart copies
// made in one second, and goes above every one of that second, so that a
// copy removed by the rotation does not make room for a newer one below.
void PutInPlace(const std::string& making, const std::string& folder) {
  const std::string copies = CopiesFolder(folder);
  const std::string stamp = Stamp(std::time(nullptr));
  int highest = 0;
  for (const Named& n : CopiesIn(folder))
    if (n.stamp + "Z" == stamp) highest = std::max(highest, n.counter);
  for (int counter = highest + 1;; ++counter) {
    const std::string name =
        CatalogueFilePath(copies, (stamp + "-" + std::to_string(counter)).c_str());
    if (rename(making.c_str(), name.c_str()) == 0) return;
    if (errno != EEXIST && errno != ENOTEMPTY)
      FailWith(errno, FileAction::Write, "keeping " + name);
  }
}

}  // namespace

std::vector<KeptCopy> ListKeptCopies(const std::string& folder) {
  std::vector<KeptCopy> copies;
  for (const Named& n : CopiesIn(folder)) copies.push_back(n.copy);
  return copies;
}

bool KeepCopyOfPair(const std::string& folder) {
  const std::string copies = CopiesFolder(folder);
  const std::string making = CatalogueFilePath(copies, KeptCopyMakingName);
  try {
    if (!HoldsMovies(folder) || !RoomFor(folder.empty() ? "." : folder, PairSize(folder)))
      return false;
    if (mkdir(copies.c_str(), 0777) == 0)
      FlushFolder(folder.empty() ? "." : folder, "keeping " + copies);
    else if (errno != EEXIST)
      return false;
    std::error_code ignored;
    fs::remove_all(making, ignored);
    if (mkdir(making.c_str(), 0777) != 0) return false;
    for (const char* name : {RecordsFileName, CountFileName})
      CopyFile(CatalogueFilePath(folder, name), CatalogueFilePath(making, name));
    FlushFolder(making, "keeping " + making);
    PutInPlace(making, folder);
    FlushFolder(copies, "keeping " + copies);
    return true;
  } catch (const RunTimeError&) {
  } catch (const fs::filesystem_error&) {
  }
  std::error_code ignored;
  fs::remove_all(making, ignored);
  return false;
}

void RotateKeptCopies(const std::string& folder, int keep) {
  std::error_code ignored;
  const std::vector<Named> copies = CopiesIn(folder);
  for (std::size_t k = static_cast<std::size_t>(std::max(keep, 0)); k < copies.size(); ++k)
    fs::remove_all(copies[k].copy.folder, ignored);
  fs::remove_all(CatalogueFilePath(CopiesFolder(folder), KeptCopyMakingName), ignored);
}
