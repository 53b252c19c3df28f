/*
 * Replaces a file in two steps: Write puts the new contents durably into a temporary beside it,
 * and Commit renames that over the file. The paths are worked out once, at construction. Until
 * Commit, Discard can drop the temporary, and Pending tells whether one is there.
 */
#include "catalogue/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "catalogue/PosixFile.h"

namespace {

// A missing name comes back unchanged, but a link that leads nowhere fails in realpath.
std::string TargetOf(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return name;
    FailWith(errno, FileAction::Open, "opening " + name);
  }
  if (!S_ISLNK(st.st_mode)) return name;
  char resolved[PATH_MAX];
  if (!realpath(name.c_str(), resolved)) FailWith(errno, FileAction::Open, "opening " + name);
  return resolved;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileReplacement::FileReplacement(std::string name)
    : name_(std::move(name)),
      target_(TargetOf(name_)),
      temporary_(target_ + ".new"),
      folder_(FolderOf(target_)) {}

bool FileReplacement::Pending() const {
  struct stat st;
  if (lstat(temporary_.c_str(), &st) == 0) return true;
  if (errno != ENOENT) FailWith(errno, FileAction::Open, "looking for " + name_ + ".new");
  return false;
}

void FileReplacement::Write(std::string_view contents) const {
  // Opened for writing though only read here: rename would not notice that the file itself is
  // read-only.
  PosixFile old(name_, name_, O_RDWR, 0, "opening");
  const struct stat was = old.Status();
  Discard();  // start-up settled every temporary, but one may have come since
  PosixFile temporary(name_, temporary_, O_WRONLY | O_CREAT | O_EXCL, 0600, "writing");
  temporary.TakeOwnerAndMode(was);
  temporary.WriteAll(contents.data(), contents.size());
  const auto written = static_cast<off_t>(contents.size());
  // With 100 old bytes and 80 new ones, bytes 80 to 99 are carried over.
  if (was.st_size > written) old.CopyRestTo(temporary, written);
  // Flushed before Commit can rename it, or a crash could leave the name on unwritten data.
  temporary.Sync();
  temporary.Close();
  old.Close();
  FlushFolder(folder_, "writing " + name_);
}

void FileReplacement::Commit() const {
  if (rename(temporary_.c_str(), target_.c_str()) != 0)
    FailWith(errno, FileAction::Write, "replacing " + name_);
  // A failure here is reported with the new file already in place.
  FlushFolder(folder_, "replacing " + name_);
}

void FileReplacement::Discard() const {
  const std::string place = "removing " + name_ + ".new";
  if (unlink(temporary_.c_str()) != 0) {
    if (errno == ENOENT) return;
    FailWith(errno, FileAction::Write, place);
  }
  FlushFolder(folder_, place);
}
