/*
 * Builds the paths of catalogue files and decodes the stored count.
 */
#include "catalogue/PairFiles.h"

std::string CatalogueFilePath(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

std::int16_t CountFromBytes(unsigned char low, unsigned char high) {
  // Bytes 0x2C 0x01 give 300; 0xFF 0xFF give -1.
  return static_cast<std::int16_t>(low | high << 8);
}
