/*
 * Collects named entries, then has libzip write them as an archive into a growing memory buffer
 * and reads that buffer back as a string. Any libzip failure that is checked ends in an exception,
 * after the archive has been discarded if it was open.
 */
#include "csv/sheets/ZipWriter.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace {

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

[[noreturn]] void Fail(const char* doing, zip_error_t* error) {
  throw std::runtime_error(std::string(doing) + ": " + zip_error_strerror(error));
}

[[noreturn]] void Discard(zip_t* archive, const char* doing) {
  // The message belongs to the archive, so it is copied before the discard.
  const std::string what = std::string(doing) + ": " + zip_error_strerror(zip_get_error(archive));
  zip_discard(archive);
  throw std::runtime_error(what);
}

}  // namespace

void ZipWriter::Add(std::string name, std::string bytes, bool stored) {
  entries_.push_back({std::move(name), std::move(bytes), stored});
}

std::string ZipWriter::Bytes() const {
  zip_error_t error;
  zip_error_init(&error);
  const Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) Fail("making a zip archive", &error);
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (!archive) Fail("making a zip archive", &error);
  // The open archive owns one reference and gives it up on closing or discarding; this adds the
  // one that the Source releases.
  zip_source_keep(buffer.get());  // to read the archive from after closing
  for (const Entry& e : entries_) {
    // The entry's bytes are not copied and are read only by zip_close, so entries_ must stay
    // unchanged until then.
    zip_source_t* part = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index =
        part ? zip_file_add(archive, e.name.c_str(), part, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // Only a successful zip_file_add hands the part to the archive.
      if (part) zip_source_free(part);
      Discard(archive, "adding to a zip archive");
    }
    if (e.stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // A failed close leaves the archive open, so it still has to be discarded.
  if (zip_close(archive) != 0) Discard(archive, "writing a zip archive");

  zip_stat_t st;
  if (zip_source_stat(buffer.get(), &st) != 0 || zip_source_open(buffer.get()) != 0)
    Fail("reading a zip archive back", zip_source_error(buffer.get()));
  std::string bytes(st.size, '\0');
  const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (read != static_cast<zip_int64_t>(bytes.size()))
    throw std::runtime_error("reading a zip archive back: short read");
  return bytes;
}
