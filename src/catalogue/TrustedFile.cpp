#include "catalogue/TrustedFile.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "catalogue/CatalogueFiles.h"

namespace {

// This process's own groups where the user is this one, as the kernel
// grants them; else the user database's.
bool InGroup(uid_t uid, gid_t gid) {
  if (uid == geteuid()) {
    if (getegid() == gid) return true;
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(count, 0), gid) !=
           groups.begin() + std::max(count, 0);
  }
  struct passwd entry;
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return false;
  if (entry.pw_gid == gid) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int k = 0; k < count; ++k)
    if (groups[static_cast<std::size_t>(k)] == gid) return true;
  return false;
}

// Whether user `uid` may write a file with this owner, group and mode.
bool MayWrite(uid_t uid, const struct stat& file) {
  if (uid == 0) return true;
  if (file.st_uid == uid) return (file.st_mode & S_IWUSR) != 0;
  if (InGroup(uid, file.st_gid)) return (file.st_mode & S_IWGRP) != 0;
  return (file.st_mode & S_IWOTH) != 0;
}

}  // namespace

bool WrittenOnlyByPairWriters(const struct stat& file, const std::string& folder) {
  if (!S_ISREG(file.st_mode) || file.st_nlink != 1) return false;
  for (const char* name : {RecordsFileName, CountFileName}) {
    struct stat pair;
    if (stat(CatalogueFilePath(folder, name).c_str(), &pair) != 0) return false;
    if (!MayWrite(file.st_uid, pair)) return false;
    // Whoever the file's group or everyone lets write it must be let write
    // the catalogue file as well.
    const bool groupMay = (pair.st_mode & S_IWOTH) != 0 ||
                          (pair.st_gid == file.st_gid && (pair.st_mode & S_IWGRP) != 0);
    if ((file.st_mode & S_IWGRP) != 0 && !groupMay) return false;
    if ((file.st_mode & S_IWOTH) != 0 && (pair.st_mode & S_IWOTH) == 0) return false;
  }
  return true;
}
