#include "csv/LoansFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "base/PosixFile.h"
#include "catalogue/CatalogueFiles.h"

namespace {

constexpr auto LockWait = std::chrono::seconds(10);
constexpr auto LockRetry = std::chrono::milliseconds(50);

std::string FolderOf(const std::string& folder) { return folder.empty() ? "." : folder; }

}  // namespace

std::vector<Loan> ReadLoans(const std::string& folder) {
  const std::string path = CatalogueFilePath(folder, LoansFileName);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
  PosixFile file(path, path, O_RDONLY, 0, "opening");
  const struct stat is = file.Status();
  if (!S_ISREG(is.st_mode)) throw LoansProblem{path + ": not a file"};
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
  const std::string path = CatalogueFilePath(folder, LoansFileName);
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
  FlushFolder(FolderOf(folder), "replacing " + path);
}
