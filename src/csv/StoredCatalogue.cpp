/*
 * Reads the catalogue and then its loans for a command, turning the errors caught on the way into
 * words; an empty string means that all went well.
 */
#include "csv/StoredCatalogue.h"

#include "catalogue/CatalogueFiles.h"
#include "catalogue/PairRecord.h"
#include "csv/FileErrors.h"
#include "csv/LoansFile.h"
#include "csv/ToolStatus.h"

std::string ReadStoredCatalogue(const std::string& folder, Catalogue& s) {
  try {
    AllocateCatalogue(s);
    ReadCatalogue(s, folder);
  } catch (const RunTimeError& e) {
    // Thrown on rather than described, so it passes through ReadCollection, which does not catch
    // it.
    if (IsTornPair(e)) throw TornPairRefusal{e};
    return Describe(e);
  }
  return {};
}

bool ReadCollection(const Invocation& in, Catalogue& s, std::vector<Loan>& loans) {
  std::string problem = ReadStoredCatalogue(in.folder, s);
  // The loans are read only once the catalogue has been, so at most one problem is reported.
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
