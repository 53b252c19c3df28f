/*
 * Fills a temporary folder with the help file and a made-up catalogue, split into a file of
 * records and a file holding their count.
 */
#include "pty/BenchFolder.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "common/MadeUpCatalogue.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // One check serves both steps: after a failed open the write does nothing and the stream still
  // tests false.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

BenchFolder::BenchFolder(int movies) {
  folder_.AddHelpFile();
  const fs::path& path = folder_.path();
  // Slots 1..MaxMovies as 151-byte records, then the count, low byte first.
  const ProgramState s = MadeUpCatalogue(movies);
  WriteFile(path / RecordsFileName, &s.Movies[1], RecordsFileSize);
  // 2400 movies, 0x0960, become the bytes 0x60 and 0x09; two bytes reach no further than 65535.
  const unsigned char count[CountFileSize] = {static_cast<unsigned char>(movies & 0xFF),
                                              static_cast<unsigned char>(movies >> 8)};
  WriteFile(path / CountFileName, count, sizeof count);
}
