/*
 * Turns an operand into a folder: what follows an @ is read as a number into the list of kept
 * copies, and any other operand comes back unchanged.
 */
#include "csv/StoredPair.h"

#include <charconv>

#include "catalogue/CatalogueFiles.h"
#include "catalogue/KeptCopies.h"

std::optional<std::string> CatalogueFolder(const std::string& folder, const std::string& operand,
                                           std::string& why) {
  if (!operand.starts_with('@')) return operand;
  int n = 0;
  const char* end = operand.data() + operand.size();
  const auto [at, failed] = std::from_chars(operand.data() + 1, end, n);
  const std::vector<KeptCopy> copies = ListKeptCopies(folder);
  // The number must take up all the text after the @ and lie between 1 and the count of copies, so
  // "@", "@2x" and "@0" are refused. Testing n < 1 first keeps a negative number out of the cast.
  if (failed != std::errc() || at != end || n < 1 || static_cast<std::size_t>(n) > copies.size()) {
    why = operand + ": no such kept copy; " +
          (copies.empty() ? std::string("there are none in ")
                          : "there are @1 to @" + std::to_string(copies.size()) + " in ") +
          CatalogueFilePath(folder, KeptCopiesFolderName);
    return std::nullopt;
  }
  return copies[static_cast<std::size_t>(n) - 1].folder;
}
