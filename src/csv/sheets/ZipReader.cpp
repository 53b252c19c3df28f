/*
 * Opens a zip archive lying in memory and unpacks one named part at a time into a caller's
 * function. A failed open leaves archive_ null and the reason in problem_, after which Has is
 * false and Read reports the part as missing.
 */
#include "csv/sheets/ZipReader.h"

#include <zip.h>

#include <memory>

ZipReader::ZipReader(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the bytes with the caller: libzip neither copies nor frees them.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive_) {
    // The archive takes over the source only when opening succeeds; until then it must be freed
    // here.
    if (source) zip_source_free(source);
    problem_ = std::string("not a zip archive that can be read: ") + zip_error_strerror(&error);
  }
  zip_error_fini(&error);
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

bool ZipReader::Has(const char* name) const {
  return archive_ && zip_name_locate(archive_, name, 0) >= 0;
}

std::string ZipReader::Read(const char* name,
                            const std::function<bool(std::string_view)>& take) const {
  const std::string part = std::string("the part ") + name;
  zip_stat_t st;
  if (!archive_ || zip_stat(archive_, name, 0, &st) != 0) return part + " is missing";
  std::string tooLarge = part + " unpacks to more than " + std::to_string(PartLimit >> 20) + " MB";
  // The declared size allows an early refusal, but the count below decides, as that size may be
  // absent or false.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > PartLimit) return tooLarge;
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive_, name, 0),
                                                               zip_fclose);
  if (!file) return part + ": " + zip_strerror(archive_);
  char buffer[65536];
  std::size_t total = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) return part + ": " + zip_file_strerror(file.get());
    if (n == 0) return {};
    total += static_cast<std::size_t>(n);
    if (total > PartLimit) return tooLarge;
    // The view points into buffer, which the next read overwrites, so take must copy what it wants
    // to keep.
    if (!take({buffer, static_cast<std::size_t>(n)})) return {};
  }
}
