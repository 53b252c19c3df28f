/*
 * Makes one scratch folder on construction, refills it for each run and has it deleted at exit.
 * Enter moves the process into the folder, and Leave moves it back to the folder noted by the
 * constructor. Entries and the relative names given to Read and WriteFile go by the current
 * folder, so what they touch depends on which of the two was called last.
 */
#include "fuzz/FuzzFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "catalogue/CatalogueFiles.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Removed at exit; by then the process is back in its own folder.
std::string& MadeFolder() {
  static std::string path;
  return path;
}

void RemoveMadeFolder() {
  std::error_code ignored;
  // The form with an error code does not throw, as an exception leaving an exit handler would
  // terminate the process.
  fs::remove_all(MadeFolder(), ignored);
}

fs::path StorageRoot() {
  struct stat st;
  if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return fs::temp_directory_path();
}

void WriteFile(const char* name, const std::string& bytes) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail(std::string("creating ") + name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A write may take only part of the bytes, so the loop goes on from done; no progress counts
    // as failure.
    if (n <= 0) Fail(std::string("writing ") + name);
    done += static_cast<std::size_t>(n);
  }
  close(fd);
}

}  // namespace

FuzzFolder::FuzzFolder(const std::string& helpFile) {
  const auto help = Read(helpFile.c_str());
  if (!help) Fail("the help file " + helpFile + " cannot be read");
  help_ = *help;

  home_ = fs::current_path().string();
  path_ = (StorageRoot() / "cassadex-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X in place, so path_ holds the real name from here on.
  if (!mkdtemp(path_.data())) Fail("no folder can be made for the runs");
  // Must come before atexit: exit work runs in reverse order, so the static string made here is
  // still alive when the handler reads it.
  MadeFolder() = path_;
  std::atexit(RemoveMadeFolder);
}

void FuzzFolder::Enter(const CaseFiles& files) const {
  if (chdir(path_.c_str()) != 0) Fail("entering " + path_);
  // The chdir above has to succeed first, or this would empty whatever folder the process stood
  // in. unlink removes no directories, so a subfolder makes Enter throw.
  for (const std::string& name : Entries())
    if (unlink(name.c_str()) != 0) Fail("removing " + name);
  if (files.records) WriteFile(RecordsFileName, *files.records);
  if (files.count) WriteFile(CountFileName, *files.count);
  if (files.help) WriteFile("vcr.hlp", help_);
}

void FuzzFolder::Leave() const {
  if (chdir(home_.c_str()) != 0) Fail("going back to " + home_);
}

std::vector<std::string> FuzzFolder::Entries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  if (!dir) Fail("reading the folder");
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

std::optional<std::string> FuzzFolder::Read(const char* name) {
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0) Fail(std::string("looking at ") + name);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    // Reading 0 bytes here means the file became shorter than fstat said, and it counts as a
    // failure.
    if (n <= 0) Fail(std::string("reading ") + name);
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return bytes;
}
