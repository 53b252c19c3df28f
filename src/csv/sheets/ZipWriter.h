#pragma once
// A zip archive built in memory, entry by entry, in the order added.

#include <deque>
#include <string>

class ZipWriter {
 public:
  // stored: kept uncompressed, as the first entry of an OpenDocument file
  // must be.
  void Add(std::string name, std::string bytes, bool stored = false);
  // The archive's bytes; throws std::runtime_error when libzip fails.
  std::string Bytes() const;

 private:
  struct Entry {
    std::string name, bytes;
    bool stored;
  };
  std::deque<Entry> entries_;
};
