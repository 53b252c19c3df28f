/*
 * Turns the words of the command line into a call of one command and returns its exit status.
 * Options are recognised only for the command they belong to, and the other words are gathered as
 * operands in order. Once all words are read, the number of operands is checked and the command is
 * run. Faults in the usage are reported before any command touches a file.
 */
#include "csv/CsvTool.h"

#include <algorithm>
#include <cstdlib>

#include "csv/CheckPair.h"
#include "csv/ExportCsv.h"
#include "csv/ImportCsv.h"
#include "csv/RecoverCommand.h"
#include "csv/ToolStatus.h"

namespace {

// Kept apart from Details so that wrong usage prints these lines only, while --help prints both.
constexpr const char* Synopsis =
    "Usage: cassadex-csv export [FOLDER]\n"
    "       cassadex-csv import [--replace] CSVFILE [FOLDER]\n"
    "       cassadex-csv check [FOLDER]\n"
    "       cassadex-csv recover [--apply N] [--force] [FOLDER]\n";
constexpr const char* Details =
    "\n"
    "The catalogue is the pair vcr.dat and nmbvcr.dat in FOLDER, by default\n"
    "the current folder.\n"
    "\n"
    "  export   writes the movies to standard output as CSV (UTF-8, CRLF)\n"
    "  import   makes a new pair from a CSV file with a header row; an\n"
    "           existing pair is replaced only with --replace\n"
    "  check    names every kind of damage found in the pair\n"
    "  recover  lists the recovery copies a hang-up left, newest first, with\n"
    "           what each adds or changes; --apply N makes copy N the\n"
    "           catalogue (--force: even one older than the last save)\n"
    "\n"
    "Exit status: 0 done, 1 a problem found, 2 wrong usage, 75 the catalogue\n"
    "is in use by a running cassadex.\n";

int WrongUsage(std::ostream& err, const std::string& why) {
  err << ToolName << ": " << why << "\n" << Synopsis;
  return StatusUsage;
}

}  // namespace

int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help is looked for among all the words first, so it wins even after a wrong command or option.
  if (std::find_if(args.begin(), args.end(),
                   [](const std::string& a) { return a == "--help" || a == "-h"; }) != args.end()) {
    out << Synopsis << Details;
    return StatusDone;
  }
  if (args.empty()) return WrongUsage(err, "no command");
  const std::string& command = args[0];
  bool replace = false, force = false;
  // 0 means that --apply was not given, since a given number must be at least 1.
  int apply = 0;
  std::vector<std::string> operands;
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (command == "import" && args[k] == "--replace")
      replace = true;
    else if (command == "recover" && args[k] == "--force")
      force = true;
    else if (command == "recover" && args[k] == "--apply") {
      // The order matters: ++k steps to the number and is checked against the end before args[k]
      // is read. An empty word has no wrong character, but atoi makes it 0, which the last test
      // refuses.
      if (++k == args.size() || args[k].find_first_not_of("0123456789") != std::string::npos ||
          (apply = std::atoi(args[k].c_str())) < 1)
        return WrongUsage(err, "--apply takes the number of a recovery copy, 1 the newest");
    }
    else if (args[k].size() > 1 && args[k][0] == '-')
      return WrongUsage(err, "unknown option " + args[k]);
    else
      operands.push_back(args[k]);
  }
  if (command == "export" || command == "check") {
    if (operands.size() > 1) return WrongUsage(err, command + " takes at most a FOLDER");
    // An empty folder name stands for the current folder.
    const std::string folder = operands.empty() ? "" : operands[0];
    return command == "export" ? ExportCsv(folder, out, err) : CheckCommand(folder, out, err);
  }
  if (command == "recover") {
    if (operands.size() > 1) return WrongUsage(err, "recover takes at most a FOLDER");
    return RecoverCommand(operands.empty() ? "" : operands[0], apply, force, out, err);
  }
  if (command == "import") {
    if (operands.empty() || operands.size() > 2)
      return WrongUsage(err, "import takes a CSVFILE and at most a FOLDER");
    return ImportCsv(operands[0], operands.size() == 2 ? operands[1] : "", replace, out, err);
  }
  // Reached only after the options were read, so an unknown command followed by an option is
  // reported for the option.
  return WrongUsage(err, "no command is called " + command);
}
