/*
 * Starts a program with its output and error streams on two pipes, gathers both until they close
 * or the time is up, then waits for the program and turns its end into one status number. Both
 * pipes are read through one poll, since a child blocked on a full error pipe would never finish
 * the output a reader was waiting for.
 */
#include "csv/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() {
    // Close-on-exec keeps the child from inheriting these descriptors themselves; the copies that
    // dup2 makes as 1 and 2 do not carry the flag and stay open in it.
    if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
  }
  ~Pipe() {
    for (int fd : ends)
      if (fd >= 0) close(fd);
  }
  // The end is set to -1 so that the destructor does not close the same number again, which might
  // by then belong to another file.
  void CloseEnd(int k) {
    if (ends[k] >= 0) close(ends[k]);
    ends[k] = -1;
  }
};

std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The "=" makes the whole name match: setting LANG replaces "LANG=C" but leaves "LANGUAGE=en"
    // alone.
    for (const auto& [name, value] : set) replaced = replaced || entry.starts_with(name + "=");
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

// The pointers lead into texts, which must stay alive and unchanged while they are used; the null
// at the end is how the spawn call finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  p.reserve(texts.size() + 1);
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::vector<std::pair<std::string, std::string>>& set,
                     const std::string& folder, int seconds) {
  Pipe out, err;
  if (out.ends[0] < 0 || err.ends[0] < 0) return {127, {}, "no pipe for " + argv[0]};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.ends[1], 2);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> args = argv, env = Environment(set);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, Pointers(args).data(),
                                  Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return {127, {}, argv[0] + ": cannot be run"};
  // The parent must give up its write ends, or the pipes would never report their end and each run
  // would last until the time is up.
  out.CloseEnd(1);
  err.CloseEnd(1);

  ChildResult r{0, {}, {}};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::array<pollfd, 2> fds = {pollfd{out.ends[0], POLLIN, 0}, pollfd{err.ends[0], POLLIN, 0}};
  const std::array<std::string*, 2> into = {&r.output, &r.errors};
  bool stopped = false;
  for (int open = 2; open > 0;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGTERM);
      stopped = true;
      break;
    }
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      std::array<char, 4096> buffer;
      const ssize_t n = read(fds[k].fd, buffer.data(), buffer.size());
      if (n > 0) {
        into[k]->append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll skips a negative descriptor, so the closed stream drops out while the other is
        // still read.
        fds[k].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A stop on time counts first, whatever status the program then ended with. Otherwise a program
  // ended by signal 9 gives 128 + 9 = 137.
  r.status = stopped ? 124 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}
