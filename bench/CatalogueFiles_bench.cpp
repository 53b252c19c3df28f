// Loading and saving a full catalogue in a fresh folder where temporary
// files go, each beside the plainest way to move the same bytes. The save
// makes every file and folder entry lasting before it returns, so the
// disk's flushes count.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "common/MadeUpCatalogue.h"
#include "support/TempFolder.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The kind of disk the figures are for: a flush costs nothing in memory.
std::string FileSystemOfTemporaries() {
  struct statfs fs {};
  if (statfs(std::filesystem::temp_directory_path().c_str(), &fs) != 0) return "unknown";
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: return "ext4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x01021994: return "tmpfs";
    case 0x794C7630: return "overlayfs";
    default: return "unknown";
  }
}

// A fresh folder, current while it lasts, holding a full catalogue.
struct CatalogueFolder {
  TempFolder folder;
  ProgramState full = MadeUpCatalogue();
  CatalogueLock lock{""};
  CatalogueFolder() { WriteCatalogue(full, lock, MissingCount::IsMade); }
};

void Load(benchmark::State& state) {
  CatalogueFolder f;
  ProgramState s;
  AllocateCatalogue(s);
  for (auto _ : state) {
    LoadCatalogue(s, f.lock);
    benchmark::DoNotOptimize(s.Movies.data());
  }
}

void ReadWhole(const char* name, void* into, std::size_t size) {
  const int fd = open(name, O_RDONLY);
  Check(fd >= 0, "open");
  Check(read(fd, into, size) == static_cast<ssize_t>(size), "read");
  Check(close(fd) == 0, "close");
}

void PlainRead(benchmark::State& state) {
  CatalogueFolder f;
  ProgramState s;
  AllocateCatalogue(s);
  for (auto _ : state) {
    ReadWhole(RecordsFileName, &s.Movies[1], RecordsFileSize);
    ReadWhole(CountFileName, &s.MovieCount, CountFileSize);
    benchmark::DoNotOptimize(s.Movies.data());
  }
}

void Save(benchmark::State& state) {
  CatalogueFolder f;
  for (auto _ : state) WriteCatalogue(f.full, f.lock);
}

void OverwriteAndFlush(const char* name, const void* bytes, std::size_t size) {
  const int fd = open(name, O_WRONLY);
  Check(fd >= 0, "open");
  Check(write(fd, bytes, size) == static_cast<ssize_t>(size), "write");
  Check(fsync(fd) == 0, "fsync");
  Check(close(fd) == 0, "close");
}

void PlainRewrite(benchmark::State& state) {
  CatalogueFolder f;
  for (auto _ : state) {
    OverwriteAndFlush(RecordsFileName, &f.full.Movies[1], RecordsFileSize);
    OverwriteAndFlush(CountFileName, &f.full.MovieCount, CountFileSize);
  }
}

[[maybe_unused]] const bool Registered = [] {
  const std::string full = "/2500-movies";
  const std::string onDisk = full + "-on-" + FileSystemOfTemporaries();
  benchmark::RegisterBenchmark(("LoadCatalogue" + full).c_str(), Load)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("PlainRead" + full).c_str(), PlainRead)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("WriteCatalogue" + onDisk).c_str(), Save)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("PlainRewrite" + onDisk).c_str(), PlainRewrite)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
