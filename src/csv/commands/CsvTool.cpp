/*
 * Turns the words of a command line into one call of a command. Static tables describe the options
 * and commands; RunCsvTool has ReadCommandWords match the arguments against them, then reports a
 * problem, prints help, or packs the result into an Invocation for the chosen row's run function.
 * Runners such as Export, Import and Recover check their option values first, answer a bad one
 * with WrongUsage, and then fill in what the working function needs. The exit status comes back
 * through the same calls, except that a torn pair arrives as an exception.
 */
#include "csv/commands/CsvTool.h"

#include <array>
#include <cctype>
#include <optional>

#include "csv/CatalogueDiff.h"
#include "csv/Command.h"
#include "csv/CommandHelp.h"
#include "csv/CommandWords.h"
#include "csv/LikeMovies.h"
#include "csv/OutputFile.h"
#include "csv/StoredCatalogue.h"
#include "csv/ToolStatus.h"
#include "csv/commands/CheckPair.h"
#include "csv/commands/ExportCatalogue.h"
#include "csv/commands/GitDrivers.h"
#include "csv/commands/ImportCsv.h"
#include "csv/commands/KeptCopyCommands.h"
#include "csv/commands/LoanCommands.h"
#include "csv/commands/MergeCommand.h"
#include "csv/commands/RecoverCommand.h"
#include "csv/commands/ResolveCommand.h"
#include "csv/commands/ShelfCommands.h"
#include "csv/commands/SyncCommand.h"
#include "csv/page/CataloguePage.h"

namespace {

// Shared by export and html, whose runners both read it through TargetOf. The names in these
// tables must match the strings given to in.Has and in.Value letter for letter; a difference would
// still compile, and the option would have no effect.
constexpr OptionRow OutputOption{
    .name = "-o",
    .value = "FILE",
    .help =
        "writes to FILE instead of the standard output: a file is replaced whole once it is "
        "written, a FIFO or device written to"};

// The words in the value of --format repeat the names in Formats and the message in Export, so a
// new format has to be added in all three places.
constexpr OptionRow ExportOptions[] = {
    {.name = "--format",
     .value = "csv|xlsx|ods",
     .help = "the format; by default the ending of -o's FILE, else CSV"},
    OutputOption,
    {.name = "--for-spreadsheet",
     .help = "puts a ' before a CSV field that a spreadsheet would take for a formula"},
};
// Import reads --map and --ignore with Values, which gives a list, and the others with Has or
// Value. It refuses --replace together with --merge, a rule this table cannot express.
constexpr OptionRow ImportOptions[] = {
    {.name = "--replace", .help = "replaces an existing pair"},
    {.name = "--merge",
     .help = "adds the movies to the existing pair, skipping those identical to a stored one"},
    {.name = "--map",
     .value = "H=COL,...",
     .help = "takes the column headed H as the catalogue's COL (--map Title=Name)"},
    {.name = "--ignore", .value = "H", .help = "skips the column headed H"},
    {.name = "--cut", .help = "shortens a value too long for its field"},
    {.name = "--dry-run", .help = "shows what would be written and writes nothing"},
    {.name = "--for-spreadsheet", .help = "takes off the ' that export --for-spreadsheet puts on"},
    {.name = "--delimiter",
     .value = "CHAR",
     .help = "the CSV's field separator; by default the comma, semicolon or tab its header line is "
             "split by"},
    {.name = "--encoding",
     .value = "NAME",
     .help = "the CSV's character set, any name iconv knows (cp1252, latin1 ...); by default "
             "UTF-8, or UTF-16 after its byte-order mark"},
};
// Recover checks the number given to --apply, and passes --force on whether or not --apply is
// there.
constexpr OptionRow RecoverOptions[] = {
    {.name = "--apply", .value = "N", .help = "makes recovery copy N the catalogue"},
    {.name = "--force", .help = "with --apply: even a copy older than the last save"},
};
// One row for every command that judges by a day, so that lend, return, loans and html describe
// the option alike.
constexpr OptionRow TodayOption{
    .name = "--today", .value = "DAY", .help = "the day to take as today, YYYY-MM-DD"};
constexpr OptionRow TodayOptions[] = {TodayOption};
constexpr OptionRow LoansOptions[] = {
    {.name = "--overdue", .help = "only the tapes past their due day"},
    TodayOption,
    {.name = "--history", .value = "TAPE", .help = "every loan of TAPE"},
};
constexpr OptionRow TapesOptions[] = {
    {.name = "--print", .help = "sends the list to the printer as the program prints"},
};
constexpr OptionRow StatsOptions[] = {
    {.name = "--csv", .help = "as one CSV table of section, key and value"},
};
constexpr OptionRow HtmlOptions[] = {OutputOption, TodayOption};
// This option does more than adjust the check: it makes the command run AcceptPairCommand in place
// of CheckCommand.
constexpr OptionRow CheckOptions[] = {
    {.name = "--accept",
     .help = "takes vcr.dat and nmbvcr.dat as one save's when they come from two"},
};
// Used by merge, sync and resolve, whose runners all read it through Preferred.
constexpr OptionRow PreferOption{
    .name = "--prefer", .value = "ours|theirs", .help = "settles every conflict one way"};
// Only merge offers --dry-run, as the requests that Sync and Resolve fill in are given no such
// choice.
constexpr OptionRow MergeOptions[] = {
    PreferOption,
    {.name = "--dry-run", .help = "shows what would happen and writes nothing"},
};
// sync and resolve
constexpr OptionRow PreferOptions[] = {PreferOption};

// One name serves both as the word after --format and as a file ending without its dot.
struct FormatName {
  std::string_view name;
  SheetFormat format;
};
// The names must stay in lower case: FormatAsked lowers the file name before comparing, so an
// ending with a capital here would not match.
constexpr FormatName Formats[] = {
    {"csv", SheetFormat::Csv}, {"xlsx", SheetFormat::Xlsx}, {"ods", SheetFormat::Ods}};

// --format, or else the ending of -o's file name, or else CSV.
std::optional<SheetFormat> FormatAsked(const Invocation& in) {
  // Only the file name is lowered. "-o List.XLSX" therefore gives XLSX, while "--format XLSX"
  // matches no name and is refused.
  std::string file = in.Value("-o");
  // tolower is undefined for negative values other than EOF, and the bytes of a non-ASCII file
  // name are negative where char is signed; hence the cast to unsigned char.
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FormatName& f : Formats) {
    // A given --format decides alone, so "--format csv -o list.ods" writes CSV into list.ods.
    if (in.Has("--format") ? in.Value("--format") == f.name
                           : file.ends_with("." + std::string(f.name)))
      return f.format;
  }
  // An unknown --format is an error for the caller to report, but an unknown ending is not: "-o
  // list.txt" gives CSV.
  if (in.Has("--format")) return std::nullopt;
  return SheetFormat::Csv;
}

// The output asked for with -o, refused when it names no file.
std::optional<OutputTarget> TargetOf(const Invocation& in, bool binary) {
  // An empty name is an error only when -o was given; without the option the target is passed on
  // as it is.
  if (in.Has("-o") && in.Value("-o").empty()) return std::nullopt;
  return OutputTarget{in.Value("-o"), binary, in.settings.outIsTerminal};
}

// All the options are settled before ExportCatalogue is called, so a command line that is refused
// writes no output.
int Export(const Invocation& in) {
  const std::optional<SheetFormat> format = FormatAsked(in);
  if (!format) return WrongUsage(in, "--format takes csv, xlsx or ods");
  const bool forSpreadsheet = in.Has("--for-spreadsheet");
  // Tests the format that was settled on, not the option, so "-o list.ods --for-spreadsheet" is
  // refused even without --format.
  if (forSpreadsheet && *format != SheetFormat::Csv)
    return WrongUsage(in, "--for-spreadsheet is for CSV; in XLSX and ODS every cell is text");
  // CSV is text; the other two formats are marked as binary in the target.
  const auto target = TargetOf(in, *format != SheetFormat::Csv);
  if (!target) return WrongUsage(in, "-o takes a file name");
  return ExportCatalogue(in.folder, {*format, forSpreadsheet, *target, in.settings.scratchFolder},
                         in.out, in.err);
}

int Html(const Invocation& in) {
  // The page is text, so the target is not marked as binary.
  const auto target = TargetOf(in, false);
  if (!target) return WrongUsage(in, "-o takes a file name");
  return HtmlCommand(in, *target);
}

int Import(const Invocation& in) {
  // The delimiter is not set here: without --delimiter the request keeps its own default.
  // operands[0] exists because the import row asks for at least one operand.
  ImportRequest r{.file = in.operands[0],
                  .folder = in.folder,
                  .replace = in.Has("--replace"),
                  .merge = in.Has("--merge"),
                  .dryRun = in.Has("--dry-run"),
                  .forSpreadsheet = in.Has("--for-spreadsheet"),
                  .encoding = in.Value("--encoding")};
  if (r.replace && r.merge) return WrongUsage(in, "--replace and --merge do not go together");
  if (in.Has("--delimiter")) {
    const std::string d = in.Value("--delimiter");
    // Takes a backslash followed by t, the word tab, or any single byte. Everything else becomes
    // '\0', which stands for a refusal: ";" is taken, while ";;", an empty value and "§", two
    // bytes in UTF-8, are not.
    r.delimiter = d == "\\t" || d == "tab" ? '\t' : d.size() == 1 ? d[0] : '\0';
    // A quote or a line end has a meaning of its own in CSV, so it could not be told from a
    // separator.
    if (r.delimiter == '\0' || r.delimiter == '"' || r.delimiter == '\n' || r.delimiter == '\r')
      return WrongUsage(in, "--delimiter takes one character (tab as \\t)");
  }
  // Every --map adds to the same choices, and the first one that cannot be read ends the command
  // before the file is opened.
  for (const std::string& map : in.Values("--map"))
    if (const std::string problem = ReadColumnMap(map, r.choices); !problem.empty())
      return WrongUsage(in, problem);
  r.choices.ignored = in.Values("--ignore");
  r.choices.cut = in.Has("--cut");
  // An import can replace or extend a stored pair, so it is told how many earlier copies to keep.
  r.keptCopies = in.settings.keptCopies;
  return ImportTable(r, in.out, in.err);
}

int Recover(const Invocation& in) {
  // 0 means that --apply was not given; the numbers of copies begin at 1.
  int apply = 0;
  if (in.Has("--apply")) {
    const std::string n = in.Value("--apply");
    // The order matters. An empty value has to be caught first, since the search for other
    // characters finds none in it and stoi would throw. At most six digits reach stoi, so 999999
    // is the largest result and cannot overflow an int. "3" gives 3, "007" gives 7, and "0", "-1"
    // and "2x" are refused.
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos ||
        (apply = std::stoi(n)) < 1)
      return WrongUsage(in, "--apply takes the number of a recovery copy, 1 the newest");
  }
  return RecoverCommand(in.folder, apply, in.Has("--force"), in.settings, in.out, in.err);
}

// --prefer's side; false when it names none.
bool Preferred(const Invocation& in, std::optional<Side>& prefer) {
  // Without the option, prefer keeps what the caller put there. The callers start with nullopt,
  // which leaves conflicts unsettled, so the return value tells only whether the command line was
  // right.
  if (!in.Has("--prefer")) return true;
  const std::string side = in.Value("--prefer");
  if (side != "ours" && side != "theirs") return false;
  prefer = side == "ours" ? Side::Ours : Side::Theirs;
  return true;
}

int Merge(const Invocation& in) {
  // Filled by position: BASE comes first, then OTHER. Both are strings, so exchanging them would
  // compile and merge in the wrong direction.
  MergeRequest r{in.folder,    in.operands[0],      in.operands[1],
                 std::nullopt, in.Has("--dry-run"), in.settings.keptCopies};
  if (!Preferred(in, r.prefer)) return WrongUsage(in, "--prefer takes ours or theirs");
  return MergeCommand(r, in.out, in.err);
}

int Resolve(const Invocation& in) {
  // There are no operands to pass on: resolve looks for the conflict copies in the folder itself.
  ResolveRequest r{in.folder, std::nullopt, in.settings.keptCopies};
  if (!Preferred(in, r.prefer)) return WrongUsage(in, "--prefer takes ours or theirs");
  return ResolveCommand(r, in.out, in.err);
}

int Sync(const Invocation& in) {
  // Takes the settings whole, where Merge and Resolve pass on only the number of kept copies.
  SyncRequest r{in.folder, in.operands[0], std::nullopt, in.settings};
  if (!Preferred(in, r.prefer)) return WrongUsage(in, "--prefer takes ours or theirs");
  return SyncCommand(r, in.out, in.err);
}

// Both the parsing and the help text are driven by these rows. A run function that reads
// in.operands[N] without a test needs a minOperands of at least N + 1 in its row. Rows with an
// optional [FOLDER] set lastOperandIsFolder, and their runners take the folder from in.folder, not
// from the operands. The table stands last in the namespace because it names the option tables and
// functions above it.
const std::array Commands = {
    Command{.name = "export",
            .operands = "[FOLDER]",
            .help = "writes the movies as CSV (UTF-8, CRLF) or as an XLSX or ODS sheet whose every "
                    "cell is text; XLSX and ODS only to a file",
            .options = ExportOptions,
            .maxOperands = 1,
            .lastOperandIsFolder = true,
            .operandsWanted = "takes at most a FOLDER",
            .run = Export},
    Command{.name = "import",
            .operands = "FILE [FOLDER]",
            .help = "makes a new pair from an XLSX, ODS or CSV file with a header row, told apart "
                    "by what it holds, and the folder when it is missing; an existing pair is "
                    "replaced only with --replace",
            .options = ImportOptions,
            .minOperands = 1,
            .maxOperands = 2,
            .lastOperandIsFolder = true,
            .operandsWanted = "takes a FILE and at most a FOLDER",
            .run = Import},
    Command{.name = "check",
            .operands = "[FOLDER]",
            .help = "names every kind of damage found in the pair",
            .options = CheckOptions,
            .maxOperands = 1,
            .lastOperandIsFolder = true,
            .operandsWanted = "takes at most a FOLDER",
            .run =
                [](const Invocation& in) {
                  // Plain check only reads, while --accept records the pair and so also needs the
                  // number of kept copies, for settling journals.
                  return in.Has("--accept")
                             ? AcceptPairCommand(in.folder, in.settings.keptCopies, in.out, in.err)
                             : CheckCommand(in.folder, in.out, in.err);
                }},
    Command{.name = "recover",
            .operands = "[FOLDER]",
            .help = "lists the recovery copies a hang-up left, newest first, with what each adds "
                    "or changes",
            .options = RecoverOptions,
            .maxOperands = 1,
            .lastOperandIsFolder = true,
            .operandsWanted = "takes at most a FOLDER",
            .run = Recover},
    Command{.name = "lend",
            .operands = "TAPE WHO [DUE]",
            .help = "lends a tape of the catalogue to WHO from today on, until DUE if given (days "
                    "as YYYY-MM-DD); a tape out already is refused",
            .options = TodayOptions,
            .minOperands = 2,
            .maxOperands = 3,
            .operandsWanted = "takes a TAPE, WHO and at most a DUE day",
            .run = LendCommand},
    Command{.name = "return",
            .operands = "TAPE",
            .help = "takes a lent tape back today; its loan stays in the history",
            .options = TodayOptions,
            .minOperands = 1,
            .maxOperands = 1,
            .operandsWanted = "takes a TAPE",
            .run = ReturnCommand},
    Command{.name = "loans",
            .help = "lists each tape out: to whom, since when, due, its movies",
            .options = LoansOptions,
            .operandsWanted = "takes no operands",
            .run = LoansCommand},
    Command{.name = "tapes",
            .help = "the shelf list: each tape with its movies in name order, its run time where "
                    "the run times read as minutes, and its loan",
            .options = TapesOptions,
            .operandsWanted = "takes no operands",
            .run = TapesCommand},
    Command{.name = "stats",
            .help = "the collection's figures in columns",
            .options = StatsOptions,
            .operandsWanted = "takes no operands",
            .run = StatsCommand},
    Command{.name = "html",
            .help = "writes the catalogue as one web page: the movies to sort and search, with "
                    "their loans (overdue judged by --today, by default the day today), the "
                    "shelf list and the statistics",
            .options = HtmlOptions,
            .operandsWanted = "takes no operands",
            .run = Html},
    Command{.name = "dupes",
            .help = "lists likely duplicates: the same name but for an article, blanks and "
                    "capitals, on the same tape or on another",
            .operandsWanted = "takes no operand; -C DIR names the folder",
            .run = [](const Invocation& in) { return DupesCommand(in.folder, in.out, in.err); }},
    Command{.name = "backups",
            .help = "lists the kept copies of earlier saves, @1 the newest",
            .operandsWanted = "takes no operand; -C DIR names the folder",
            .run = [](const Invocation& in) { return BackupsCommand(in.folder, in.out, in.err); }},
    Command{.name = "diff",
            .operands = "A B",
            .help = "lists the movies added, removed and changed from catalogue A to catalogue B, "
                    "each a folder or a kept copy @N; exits 0 when they hold the same movies, 1 "
                    "when not, 2 on trouble",
            .minOperands = 2,
            .maxOperands = 2,
            .operandsWanted = "takes two catalogues, each a FOLDER or @N",
            .run =
                [](const Invocation& in) {
                  // A and B are passed on as typed; telling a folder from @N is left to
                  // DiffCommand. Its status is returned as it is, since diff gives 1 a meaning of
                  // its own: the catalogues differ.
                  return DiffCommand(in.folder, in.operands[0], in.operands[1], in.out, in.err);
                }},
    Command{.name = "restore",
            .operands = "@N",
            .help = "makes kept copy N the catalogue with the program's save; the pair it replaces "
                    "is kept like any save's",
            .minOperands = 1,
            .maxOperands = 1,
            .operandsWanted = "takes one kept copy, @N",
            .run =
                [](const Invocation& in) {
                  // Restoring is itself a save that keeps the pair it replaces, hence the number
                  // of kept copies.
                  return RestoreCommand(in.folder, in.operands[0], in.settings.keptCopies, in.out,
                                        in.err);
                }},
    Command{.name = "merge",
            .operands = "BASE OTHER",
            .help = "merges catalogue OTHER into the folder's from BASE, the catalogue both came "
                    "from, each a folder or a kept copy @N: what one side changed arrives; a field "
                    "both changed differently, or a movie changed on one side and removed on the "
                    "other, is listed and nothing is written",
            .options = MergeOptions,
            .minOperands = 2,
            .maxOperands = 2,
            .operandsWanted = "takes a BASE and an OTHER, each a FOLDER or @N",
            .run = Merge},
    Command{.name = "sync",
            .operands = "REMOTE",
            .help = "the catalogue kept in step with a git REMOTE: makes the folder a repository "
                    "of its own (or clones REMOTE into an empty one), commits what changed here, "
                    "merges what changed there as merge does, and pushes; a conflict is listed "
                    "and nothing is pushed",
            .options = PreferOptions,
            .minOperands = 1,
            .maxOperands = 1,
            .operandsWanted = "takes a REMOTE",
            .run = Sync},
    Command{.name = "resolve",
            .help = "merges in the conflict copies a file sync tool left of the catalogue "
                    "(NAME.sync-conflict-... and NAME (conflicted copy ...)) from the kept copy "
                    "both sides came from, as merge does, and moves them into backups/; a "
                    "conflict is listed and nothing is written",
            .options = PreferOptions,
            .operandsWanted = "takes no operand; -C DIR names the folder",
            .run = Resolve},
    Command{
        .name = "git-text",
        .operands = "FILE",
        .help = "for git diff: a catalogue file as text, one movie a line",
        .minOperands = 1,
        .maxOperands = 1,
        .operandsWanted = "takes a FILE",
        .run = [](const Invocation& in) { return GitTextCommand(in.operands[0], in.out, in.err); }},
    Command{.name = "git-merge",
            .operands = "OURS PATH",
            .help = "for git merge: leaves OURS and stops, saying to run sync",
            .minOperands = 2,
            .maxOperands = 2,
            .operandsWanted = "takes OURS and a PATH",
            .run = [](const Invocation& in) { return GitMergeCommand(in.operands[1], in.err); }},
};

}  // namespace

int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings& settings) {
  // The result must be examined in this order: problem, help, command. The command may be null in
  // the first two cases, and is used without a test after them.
  const CommandWords line = ReadCommandWords(args, Commands);
  if (!line.problem.empty())
    return WrongUsage(err, line.command ? line.command->name : "", line.problem);
  // Help asked for after a command describes that command; without one it lists them all.
  if (line.help) {
    out << (line.command ? CommandHelp(*line.command) : ToolHelp(Commands));
    return StatusDone;
  }
  // out, err and settings come from the caller and have to outlive the call of run, as all of a
  // command's output and choices pass through this one object.
  Invocation in{.command = line.command->name,
                .folder = line.folder,
                .operands = line.operands,
                .options = line.options,
                .out = out,
                .err = err,
                .settings = settings};
  // A torn pair is reported here once for all commands, with StatusTornPair as its exit status.
  // Any other exception that a command lets out goes on to the caller.
  try {
    return line.command->run(in);
  } catch (const TornPairRefusal& torn) {
    err << ToolName << ": " << torn.error.report() << "\n";
    return StatusTornPair;
  }
}
