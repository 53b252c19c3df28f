/*
 * Reads a whole file or pipe into memory, then parses it as CSV; only a failed open or read
 * returns false.
 */
#include "csv/TableSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Pipes too, so that an export can be fed straight back.
bool ReadWhole(const std::string& name, std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return false;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file);
  // fclose may change errno, and the caller words its message from it, so the value is carried
  // across the close.
  const int err = errno;
  std::fclose(file);
  errno = err;
  return !failed;
}

}  // namespace

bool ReadTableFile(const std::string& name, CsvTable& table, std::string& why) {
  std::string text;
  if (!ReadWhole(name, text)) {
    why = name + ": " + std::strerror(errno);
    return false;
  }
  table = ReadCsv(text);
  return true;
}
