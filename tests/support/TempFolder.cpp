/*
 * Makes a uniquely named folder, can work in it, and deletes it when the object goes. previous_
 * doubles as the mark of being entered: Enter fills it, Leave goes back to it and clears it, and
 * the destructor goes back if Leave was not called. The current folder belongs to the whole
 * process, so objects entered one inside another must be left in reverse order.
 */
#include "support/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder(Place place, const fs::path& root) {
  std::string pattern =
      ((root.empty() ? fs::temp_directory_path() : root) / "cassadex-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no folder can be made in " + pattern);
  path_ = pattern;
  if (place == Place::Enter) Enter();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  // Entries cannot be removed from a folder without write permission, which a test may have taken
  // away.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::Enter() {
  if (!previous_.empty()) return;
  previous_ = fs::current_path();
  fs::current_path(path_);
}

void TempFolder::Leave() {
  if (previous_.empty()) return;
  fs::current_path(previous_);
  previous_.clear();
}

void TempFolder::Empty() const {
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    fs::remove_all(entry.path());
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  return names;
}

void TempFolder::AddHelpFile() const {
  fs::copy_file(CASSADEX_HELP_FILE, path_ / "vcr.hlp", fs::copy_options::overwrite_existing);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so an error that shows only then is caught below too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}
