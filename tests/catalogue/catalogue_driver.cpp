// Loads or saves the catalogue in the current folder the way the program
// does, so that tests can stop it with real faults from outside:
//   catalogue_driver load       prints the movie count
//   catalogue_driver save [readonly FILE | remove FILE | directory FILE]
// save loads, stores a movie named "Saved" in the next slot, makes FILE
// read-only (a folder too), removes it or puts an empty folder in its place
// when asked, then saves. A failure prints the report on stderr and exits
// with its number.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "base/RunTimeError.h"
#include "catalogue/CatalogueFiles.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: catalogue_driver load | save [readonly FILE | remove FILE | directory FILE]\n");
  return 64;
}

bool Known(const char* how) {
  constexpr std::array<const char*, 3> Hows = {"readonly", "remove", "directory"};
  return std::ranges::any_of(Hows, [&](const char* known) { return std::strcmp(how, known) == 0; });
}

int ReadOnly(const char* file) {
  struct stat st;
  if (stat(file, &st) != 0) return -1;
  return chmod(file, S_ISDIR(st.st_mode) ? 0555 : 0444);
}

bool ChangeAfterLoad(const char* how, const char* file) {
  int failed = 0;
  if (std::strcmp(how, "readonly") == 0)
    failed = ReadOnly(file);
  else
    failed = unlink(file) != 0 || (std::strcmp(how, "directory") == 0 && mkdir(file, 0755) != 0);
  if (failed) std::perror(file);
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  const bool load = argc == 2 && std::strcmp(argv[1], "load") == 0;
  const bool save = (argc == 2 || argc == 4) && std::strcmp(argv[1], "save") == 0;
  if (!load && !save) return Usage();
  if (argc == 4 && !Known(argv[2])) return Usage();
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit then gives a short write
  Catalogue s;
  try {
    AllocateCatalogue(s);
    CatalogueLock lock("");
    if (lock.status() == CatalogueLock::Status::Busy) {
      std::fprintf(stderr, "%s\n", BusyMessage(lock).c_str());
      return CatalogueBusyStatus;
    }
    LoadCatalogue(s, lock);
    if (save) {
      s.Movies[++s.MovieCount].Name.assign("Saved");
      if (argc == 4 && !ChangeAfterLoad(argv[2], argv[3])) return 70;
      WriteCatalogue(s, lock);
    }
    lock.Release();
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "%s\n", e.report().c_str());
    return e.number();
  }
  std::printf("%d\n", s.MovieCount);
  return 0;
}
