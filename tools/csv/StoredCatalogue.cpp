#include "csv/StoredCatalogue.h"

#include "catalogue/CatalogueFiles.h"
#include "csv/FileErrors.h"

std::string ReadStoredCatalogue(const std::string& folder, ProgramState& s) {
  try {
    // The next start would put this count in place: the pair as it stands
    // is not the catalogue the program would show.
    if (FindStoppedSave(folder) == StoppedSave::CountPending)
      return CatalogueFilePath(folder, CountFileName) +
             ".new: a save was stopped before it ended; start cassadex there once to finish it";
    AllocateCatalogue(s);
    ReadCatalogue(s, folder);
  } catch (const RunTimeError& e) {
    return Describe(e);
  }
  return {};
}
