/*
 * Decides from the words after the program's name whether the program runs or ends at once. No
 * words give nullopt, and main goes on to the settings and the catalogue. A single known word
 * prints its answer to out and gives 0; everything else gets two lines on err and UsageStatus. The
 * streams are passed in, so nothing here depends on the standard ones.
 */
#include "app/CommandLine.h"

#include "base/Version.h"

namespace {

constexpr const char* Usage =
    "Usage: cassadex\n"
    "       cassadex -h | --help | --version\n"
    "\n"
    "Cassadex, a catalogue of the movies on your video tapes, full screen in a\n"
    "terminal of at least 80 x 25. The catalogue is vcr.dat and nmbvcr.dat in\n"
    "the folder it is started in, made there, empty, on the first start.\n"
    "\n"
    "Settings, in the environment:\n"
    "  CASSADEX_HELP     the help file (else vcr.hlp here, else the installed one)\n"
    "  CASSADEX_PRINTER  the file or device printed reports go to (default LPT1),\n"
    "                    or |command to print through a command\n"
    "  CASSADEX_PRINTER_CHARSET\n"
    "                    the printer's character set, any iconv name (UTF-8\n"
    "                    for CUPS); unset: the exact bytes of code page 437\n"
    "  CASSADEX_MOUSE    off, 0, no or false: no mouse reporting\n"
    "  CASSADEX_SCREEN_READER  1: the cursor always shown where you read next\n"
    "  NO_COLOR          not empty: no colours, only bold, reverse and underline\n"
    "  CASSADEX_BACKUPS  how many kept copies of earlier saves stay in backups/\n"
    "                    (default 5, 0 makes none)\n"
    "\n"
    "The manual: man cassadex; the companion tool: man cassadex-csv.\n";

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err) {
  if (args.empty()) return std::nullopt;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << Usage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "cassadex " << CassadexVersion << "\n";
    return 0;
  }
  // A known word gets this far only with others behind it, so args[1] exists and is the one to
  // blame: "--help x" names 'x', while "x --help" names 'x' as the first word.
  const bool known = args[0] == "--help" || args[0] == "-h" || args[0] == "--version";
  err << "cassadex: unexpected argument '" << args[known ? 1 : 0] << "'\nTry 'cassadex --help'.\n";
  return UsageStatus;
}
