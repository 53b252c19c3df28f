#pragma once
// The parts of a zip archive held in memory, read one at a time as a
// stream, each refused past a size no sheet of a catalogue comes near (a
// zip bomb unpacks to far more).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct zip;

class ZipReader {
 public:
  // Reads the archive in place: bytes must outlive the reader. When they
  // are no zip archive, Problem() says so and no part is there.
  explicit ZipReader(const std::string& bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::string& Problem() const { return problem_; }
  bool Has(const char* name) const;
  // Hands the unpacked part to take piece by piece, until take says false.
  // Returns what went wrong, empty when nothing did.
  std::string Read(const char* name, const std::function<bool(std::string_view)>& take) const;

 private:
  zip* archive_ = nullptr;
  std::string problem_;
};

// The most a part may unpack to.
inline constexpr std::size_t PartLimit = 32 << 20;
