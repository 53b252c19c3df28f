/*
 * Runs the catalogue driver as a child process and collects its output and the way it ended.
 * RunDriver joins prefix, program and arguments into one command, forks, and has Drain empty both
 * pipes before it waits for the child. As root, the program is a copy that other users can reach,
 * and OrdinaryUserPrefix supplies the command that gives up root's rights. OrdinaryUsersPair
 * builds on both: it skips the test or hands the files to that user.
 */
#include "catalogue/DriverRun.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "catalogue/CatalogueFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads both pipes in one loop. Reading one to its end first could hang: the child would block on
// the other pipe once it was full, while the parent waited for it.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe may report POLLHUP without POLLIN, and a read must still follow to see its
      // end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll passes over negative descriptors, so the finished pipe is not reported again.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// The driver where nobody can run it too: a copy in a fresh folder anyone
// may enter, as the build may lie where only root can (root's home).
class DriverCopy {
 public:
  DriverCopy() {
    fs::permissions(folder_.path(), static_cast<fs::perms>(0755));
    program_ = (folder_.path() / "catalogue_driver").string();
    fs::copy_file(CASSADEX_CATALOGUE_DRIVER, program_);
    fs::permissions(program_, static_cast<fs::perms>(0755));
  }
  const std::string& program() const { return program_; }

 private:
  TempFolder folder_{TempFolder::Place::Stay};
  std::string program_;
};

// The copy is made once, at the first call as root, and later runs share it. Other users run the
// built program directly.
const std::string& DriverProgram() {
  static const std::string built = CASSADEX_CATALOGUE_DRIVER;
  if (geteuid() != 0) return built;
  static const DriverCopy copy;
  return copy.program();
}

}  // namespace

std::string DriverResult::Report() const {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("Runtime error ", 0) == 0) return line;
  return "";
}

DriverResult RunDriver(const DriverRun& run) {
  std::vector<std::string> words = run.prefix;
  words.push_back(DriverProgram());
  words.insert(words.end(), run.args.begin(), run.args.end());
  std::vector<char*> argv;
  argv.reserve(words.size());
  // argv points into the strings of words, which must not change from here until execvp.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    // Set in the child so that the test process keeps its own limit; the limit survives execvp and
    // so binds the driver.
    const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
    if (run.fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
    execvp(argv[0], argv.data());
    // _exit leaves without running the exit handlers or flushing the buffers inherited from the
    // test process.
    _exit(127);
  }
  // Drain sees the end of a pipe only when no write end is open, so the parent's own must be
  // closed first.
  close(out[1]);
  close(err[1]);
  DriverResult result;
  Drain(out[0], err[0], result.out, result.err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  // After a signal this does not apply, and exitCode stays at -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

bool OrdinaryUserPrefix(std::vector<std::string>& prefix, std::string& why) {
  prefix.clear();
  if (geteuid() != 0) return true;
  const std::string id = std::to_string(NobodyId);
  prefix = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
  // Tries the real conditions beforehand: this fails when setpriv is absent, may not change ids,
  // or leaves a user who cannot execute the driver.
  if (std::system(("setpriv --reuid=" + id + " --regid=" + id + " --clear-groups test -x " +
                   DriverProgram())
                      .c_str()) == 0)
    return true;
  why = "setpriv cannot run the driver as nobody (uid 65534) here";
  return false;
}

void OrdinaryUsersPair::SetUp() {
  std::string why;
  // Skipping returns from SetUp at once, before any file is written, and the test body does not
  // run.
  if (!OrdinaryUserPrefix(user, why)) GTEST_SKIP() << why;
  Put(RecordsFileName, OldPair().records);
  Put(CountFileName, OldPair().count);
  if (geteuid() != 0) return;
  // The folder is handed over as well, since creating, renaming and removing files depend on
  // rights to the folder.
  for (const fs::path& p :
       {folder.path(), folder.path() / RecordsFileName, folder.path() / CountFileName})
    ASSERT_EQ(chown(p.c_str(), NobodyId, NobodyId), 0);
}
