#include "csv/LoansFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "base/PosixFile.h"
#include "catalogue/CatalogueFiles.h"

namespace {

constexpr auto LockWait = std::chrono::seconds(10);
constexpr auto LockRetry = std::chrono::milliseconds(50);

// Far more than the loans of every tape of a full catalogue: a larger file
// is refused before any of it is read.
constexpr off_t LoansFileLimit = 4 << 20;

std::string FolderOf(const std::string& folder) { return folder.empty() ? "." : folder; }

// The file the loans are in: loans.csv, or where a symbolic link of that
// name leads, when the link is the user's or the folder owner's and leads
// to a regular file of the user's. Anything else is refused, never
// replaced.
std::string LoansPath(const std::string& folder) {
  std::string path = CatalogueFilePath(folder, LoansFileName);
  struct stat link;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  struct stat owner, target;
  const bool trusted = stat(FolderOf(folder).c_str(), &owner) == 0 &&
                       (link.st_uid == geteuid() || link.st_uid == owner.st_uid) &&
                       stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
                       target.st_uid == geteuid();
  char resolved[PATH_MAX];
  if (!trusted || realpath(path.c_str(), resolved) == nullptr)
    throw LoansProblem{path +
                       ": a symbolic link to no file of yours; it is left as it is and not read"};
  return resolved;
}

}  // namespace

std::vector<Loan> ReadLoans(const std::string& folder) {
  const std::string path = LoansPath(folder);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
  PosixFile file(path, path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, "opening");
  const struct stat is = file.Status();
  if (!S_ISREG(is.st_mode)) throw LoansProblem{path + ": not a regular file"};
  if (is.st_size > LoansFileLimit)
    throw LoansProblem{path + ": " + std::to_string(is.st_size >> 20) +
                       " MB, more than a loans file holds; it is not read"};
  file.SetBlocking();
  std::string text(static_cast<std::size_t>(is.st_size), '\0');
  file.ReadExactly(text.data(), text.size());
  file.Close();
  LoansRead read = LoansFromCsv(text);
  if (!read.problem.empty())
    throw LoansProblem{path + ":" + std::to_string(read.line) + ": " + read.problem};
  return std::move(read.loans);
}

LoansLock::LoansLock(const std::string& folder) {
  const std::string path = CatalogueFilePath(folder, LoansLockName);
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) FailWith(errno, FileAction::Open, "opening " + path);
  const auto until = std::chrono::steady_clock::now() + LockWait;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // A filesystem without locks cannot keep two changes apart; one
    // change at a time is then the user's to keep.
    if (errno == ENOLCK) return;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const int err = errno;
      close(fd_);
      FailWith(err, FileAction::Open, "locking " + path);
    }
    if (std::chrono::steady_clock::now() >= until) {
      close(fd_);
      throw LoansProblem{path + ": another cassadex-csv has been changing the loans for " +
                         std::to_string(LockWait.count()) + " s; try again later"};
    }
    std::this_thread::sleep_for(LockRetry);
  }
}

LoansLock::~LoansLock() { close(fd_); }

void WriteLoans(const std::string& folder, const std::vector<Loan>& loans) {
  const std::string path = LoansPath(folder);
  const std::string temporary = path + ".new";
  // Under the lock a temporary can only be one a stopped change left.
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
    FailWith(errno, FileAction::Write, "removing " + temporary);
  const std::string contents = LoansCsv(loans);
  PosixFile file(temporary, temporary, O_WRONLY | O_CREAT | O_EXCL, 0666, "creating");
  struct stat was;
  // Whoever could read the loans still can.
  if (stat(path.c_str(), &was) == 0 && fchmod(file.fd(), was.st_mode & 07777) != 0)
    FailWith(errno, FileAction::Write, "writing " + temporary);
  file.WriteAll(contents.data(), contents.size());
  file.Sync();
  file.Close();
  if (rename(temporary.c_str(), path.c_str()) != 0)
    FailWith(errno, FileAction::Write, "replacing " + path);
  const std::size_t slash = path.rfind('/');
  FlushFolder(slash == std::string::npos ? "." : path.substr(0, slash + 1), "replacing " + path);
}
