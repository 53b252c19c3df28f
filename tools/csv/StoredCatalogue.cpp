#include "csv/StoredCatalogue.h"

#include "catalogue/CatalogueFiles.h"
#include "csv/FileErrors.h"
#include "csv/LoansFile.h"
#include "csv/ToolStatus.h"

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

bool ReadCollection(const Invocation& in, ProgramState& s, std::vector<Loan>& loans) {
  std::string problem = ReadStoredCatalogue(in.folder, s);
  if (problem.empty()) {
    try {
      loans = ReadLoans(in.folder);
    } catch (const LoansProblem& p) {
      problem = p.what;
    } catch (const RunTimeError& e) {
      problem = Describe(e);
    }
  }
  if (!problem.empty()) in.err << ToolName << ": " << problem << "\n";
  return problem.empty();
}
