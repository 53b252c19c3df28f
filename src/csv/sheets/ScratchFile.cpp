/*
 * Makes an empty file with a unique name and closes it at once, keeping only the name for a
 * library to open. Bytes reads back what was written there, and the destructor removes the file.
 */
#include "csv/sheets/ScratchFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

ScratchFile::ScratchFile(const std::string& folder) {
  std::string pattern = folder + "/cassadex-csv-XXXXXX";
  // mkstemp writes the name it chose over the Xs, so it needs a writable copy that ends in a zero
  // byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error(pattern + ": " + std::strerror(errno));
  close(fd);
  path_ = name.data();
}

ScratchFile::~ScratchFile() { unlink(path_.c_str()); }

std::string ScratchFile::Bytes() const {
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("reading back " + path_ + " failed");
  return bytes.str();
}
