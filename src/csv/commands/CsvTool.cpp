#include "csv/commands/CsvTool.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "csv/CatalogueDiff.h"
#include "csv/Command.h"
#include "csv/LikeMovies.h"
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
#include "csv/commands/ShelfCommands.h"
#include "csv/commands/SyncCommand.h"
#include "csv/page/CataloguePage.h"

namespace {

constexpr OptionSpec NoOptions[] = {{"-C", true}};
constexpr OptionSpec ExportOptions[] = {
    {"-C", true}, {"--format", true}, {"-o", true}, {"--for-spreadsheet", false}};
constexpr OptionSpec ImportOptions[] = {
    {"-C", true},       {"--replace", false}, {"--merge", false},   {"--map", true},
    {"--ignore", true}, {"--cut", false},     {"--dry-run", false}, {"--for-spreadsheet", false}};
constexpr OptionSpec RecoverOptions[] = {{"-C", true}, {"--apply", true}, {"--force", false}};
constexpr OptionSpec TodayOptions[] = {{"-C", true}, {"--today", true}};
constexpr OptionSpec LoansOptions[] = {
    {"-C", true}, {"--overdue", false}, {"--today", true}, {"--history", true}};
constexpr OptionSpec TapesOptions[] = {{"-C", true}, {"--print", false}};
constexpr OptionSpec StatsOptions[] = {{"-C", true}, {"--csv", false}};
constexpr OptionSpec SyncOptions[] = {{"-C", true}, {"--prefer", true}};
constexpr OptionSpec CheckOptions[] = {{"-C", true}, {"--accept", false}};
constexpr OptionSpec MergeOptions[] = {{"-C", true}, {"--prefer", true}, {"--dry-run", false}};

int WrongUsage(std::ostream& err, const std::string& why);

struct FormatName {
  std::string_view name;
  SheetFormat format;
};
constexpr FormatName Formats[] = {
    {"csv", SheetFormat::Csv}, {"xlsx", SheetFormat::Xlsx}, {"ods", SheetFormat::Ods}};

// --format, or else the ending of -o's file name, or else CSV.
std::optional<SheetFormat> FormatAsked(const Invocation& in) {
  std::string file = in.Value("-o");
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FormatName& f : Formats) {
    if (in.Has("--format") ? in.Value("--format") == f.name
                           : file.ends_with("." + std::string(f.name)))
      return f.format;
  }
  if (in.Has("--format")) return std::nullopt;
  return SheetFormat::Csv;
}

int Export(const Invocation& in) {
  const std::optional<SheetFormat> format = FormatAsked(in);
  if (!format) return WrongUsage(in.err, "--format takes csv, xlsx or ods");
  const bool forSpreadsheet = in.Has("--for-spreadsheet");
  if (forSpreadsheet && *format != SheetFormat::Csv)
    return WrongUsage(in.err, "--for-spreadsheet is for CSV; in XLSX and ODS every cell is text");
  if (in.Has("-o") && in.Value("-o").empty()) return WrongUsage(in.err, "-o takes a file name");
  return ExportCatalogue(in.folder,
                         {*format, forSpreadsheet, in.Value("-o"), in.settings.scratchFolder},
                         in.out, in.err);
}

int Import(const Invocation& in) {
  ImportRequest r{in.operands[0],
                  in.folder,
                  in.Has("--replace"),
                  in.Has("--merge"),
                  in.Has("--dry-run"),
                  in.Has("--for-spreadsheet"),
                  {}};
  if (r.replace && r.merge) return WrongUsage(in.err, "--replace and --merge do not go together");
  for (const std::string& map : in.Values("--map"))
    if (const std::string problem = ReadColumnMap(map, r.choices); !problem.empty())
      return WrongUsage(in.err, problem);
  r.choices.ignored = in.Values("--ignore");
  r.choices.cut = in.Has("--cut");
  r.keptCopies = in.settings.keptCopies;
  return ImportTable(r, in.out, in.err);
}

int Recover(const Invocation& in);
int Merge(const Invocation& in);
int Sync(const Invocation& in);

const std::array Commands = {
    Command{"export", "[--format csv|xlsx|ods] [-o FILE] [--for-spreadsheet] [FOLDER]",
            "writes the movies to standard output or to FILE: as an XLSX\n"
            "or ODS sheet whose every cell is text, or as CSV (UTF-8,\n"
            "CRLF), the format named by --format or FILE's ending;\n"
            "--for-spreadsheet puts a ' before a CSV field that a\n"
            "spreadsheet would take for a formula",
            ExportOptions, 0, 1, true, "takes at most a FOLDER", Export},
    Command{"import",
            "[--replace | --merge] [--map H=COL,...] [--ignore H] [--cut] [--dry-run]"
            " [--for-spreadsheet] FILE [FOLDER]",
            "makes a new pair from an XLSX, ODS or CSV file with a header\n"
            "row, told apart by what it holds, and the folder when it is\n"
            "missing; an existing pair is replaced only with --replace.\n"
            "--merge adds the movies to the pair instead, skipping those\n"
            "identical to a stored one. --map Title=Name takes the column\n"
            "Title as Name, --ignore Year skips the column Year, --cut\n"
            "shortens a value too long for its field, --dry-run shows what\n"
            "would be written and writes nothing, and --for-spreadsheet\n"
            "takes off the ' that export --for-spreadsheet puts on",
            ImportOptions, 1, 2, true, "takes a FILE and at most a FOLDER", Import},
    Command{"check", "[--accept] [FOLDER]",
            "names every kind of damage found in the pair; --accept takes\n"
            "vcr.dat and nmbvcr.dat as one save's when they come from two",
            CheckOptions, 0, 1, true, "takes at most a FOLDER",
            [](const Invocation& in) {
              return in.Has("--accept") ? AcceptPairCommand(in.folder, in.out, in.err)
                                        : CheckCommand(in.folder, in.out, in.err);
            }},
    Command{"recover", "[--apply N] [--force] [FOLDER]",
            "lists the recovery copies a hang-up left, newest first, with\n"
            "what each adds or changes; --apply N makes copy N the\n"
            "catalogue (--force: even one older than the last save)",
            RecoverOptions, 0, 1, true, "takes at most a FOLDER", Recover},
    Command{"lend", "[--today DAY] TAPE WHO [DUE]",
            "lends a tape of the catalogue to WHO from today on, until\n"
            "DUE if given (days as YYYY-MM-DD); a tape out already is refused",
            TodayOptions, 2, 3, false, "takes a TAPE, WHO and at most a DUE day", LendCommand},
    Command{"return", "[--today DAY] TAPE",
            "takes a lent tape back today; its loan stays in the history", TodayOptions, 1, 1,
            false, "takes a TAPE", ReturnCommand},
    Command{"loans", "[--overdue] [--today DAY] [--history TAPE]",
            "lists each tape out: to whom, since when, due, its movies;\n"
            "--overdue only those past their due day (judged by --today,\n"
            "by default the day today); --history TAPE every loan of a tape",
            LoansOptions, 0, 0, false, "takes no operands", LoansCommand},
    Command{"tapes", "[--print]",
            "the shelf list: each tape with its movies in name order, its\n"
            "run time where the run times read as minutes, and its loan;\n"
            "--print sends it to the printer as the program prints",
            TapesOptions, 0, 0, false, "takes no operands", TapesCommand},
    Command{"stats", "[--csv]",
            "the collection's figures in columns; --csv as one CSV table of\n"
            "section, key and value",
            StatsOptions, 0, 0, false, "takes no operands", StatsCommand},
    Command{"html", "[--today DAY]",
            "writes the catalogue to standard output as one web page: the\n"
            "movies to sort and search, with their loans (overdue judged by\n"
            "--today, by default the day today), the shelf list and the\n"
            "statistics",
            TodayOptions, 0, 0, false, "takes no operands", HtmlCommand},
    Command{"dupes", "",
            "lists likely duplicates: the same name but for an article,\n"
            "blanks and capitals, on the same tape or on another",
            NoOptions, 0, 0, false, "takes no operand; -C FOLDER names the folder",
            [](const Invocation& in) { return DupesCommand(in.folder, in.out, in.err); }},
    Command{"backups", "", "lists the kept copies of earlier saves, @1 the newest", NoOptions, 0, 0,
            false, "takes no operand; -C FOLDER names the folder",
            [](const Invocation& in) { return BackupsCommand(in.folder, in.out, in.err); }},
    Command{"diff", "A B",
            "lists the movies added, removed and changed from catalogue A\n"
            "to catalogue B, each a folder or a kept copy @N; exits 0\n"
            "when they hold the same movies, 1 when not, 2 on trouble",
            NoOptions, 2, 2, false, "takes two catalogues, each a FOLDER or @N",
            [](const Invocation& in) {
              return DiffCommand(in.folder, in.operands[0], in.operands[1], in.out, in.err);
            }},
    Command{"restore", "@N",
            "makes kept copy N the catalogue with the program's save; the\n"
            "pair it replaces is kept like any save's",
            NoOptions, 1, 1, false, "takes one kept copy, @N",
            [](const Invocation& in) {
              return RestoreCommand(in.folder, in.operands[0], in.settings.keptCopies, in.out,
                                    in.err);
            }},
    Command{"merge", "[--prefer ours|theirs] [--dry-run] BASE OTHER",
            "merges catalogue OTHER into the folder's from BASE, the\n"
            "catalogue both came from, each a folder or a kept copy @N:\n"
            "what one side changed arrives; a field both changed\n"
            "differently, or a movie changed on one side and removed on\n"
            "the other, is listed and nothing is written, unless --prefer\n"
            "settles every conflict one way; --dry-run writes nothing",
            MergeOptions, 2, 2, false, "takes a BASE and an OTHER, each a FOLDER or @N", Merge},
    Command{"sync", "[--prefer ours|theirs] REMOTE",
            "the catalogue kept in step with a git REMOTE: makes the folder a\n"
            "repository of its own (or clones REMOTE into an empty one),\n"
            "commits what changed here, merges what changed there as merge\n"
            "does, and pushes; a conflict is listed and nothing is pushed",
            SyncOptions, 1, 1, false, "takes a REMOTE", Sync},
    Command{"git-text", "FILE", "for git diff: a catalogue file as text, one movie a line",
            NoOptions, 1, 1, false, "takes a FILE",
            [](const Invocation& in) { return GitTextCommand(in.operands[0], in.out, in.err); }},
    Command{"git-merge", "OURS PATH", "for git merge: leaves OURS and stops, saying to run sync",
            NoOptions, 2, 2, false, "takes OURS and a PATH",
            [](const Invocation& in) { return GitMergeCommand(in.operands[1], in.err); }},
};

std::string Synopsis() {
  std::string text;
  for (const Command& c : Commands)
    text += std::string(text.empty() ? "Usage: " : "       ") + ToolName + " " +
            std::string(c.name) + (c.synopsis.empty() ? "" : " ") + std::string(c.synopsis) + "\n";
  return text + "       " + ToolName + " --help | --version\n";
}

// The help lines of a command under its name, the later lines lined up.
std::string Described(const Command& c) {
  constexpr std::size_t Indent = 11;
  std::string text = "  " + std::string(c.name);
  text.resize(Indent, ' ');
  for (const char ch : c.help) {
    text += ch;
    if (ch == '\n') text.append(Indent, ' ');
  }
  return text + "\n";
}

std::string Details() {
  std::string text =
      "\n"
      "The catalogue is the pair vcr.dat and nmbvcr.dat in FOLDER, by default\n"
      "the current folder; every command also takes it as -C FOLDER. Each\n"
      "save keeps the pair it replaces in FOLDER/backups, @1 the newest:\n"
      "CASSADEX_BACKUPS=N keeps N of them (default 5, 0 makes none).\n"
      "\n";
  for (const Command& c : Commands) text += Described(c);
  return text +
         "\nExit status: 0 done, 1 a problem found, 2 wrong usage, 75 the catalogue\n"
         "is in use by a running cassadex.\n";
}

int WrongUsage(std::ostream& err, const std::string& why) {
  err << ToolName << ": " << why << "\n" << Synopsis();
  return StatusUsage;
}

int Recover(const Invocation& in) {
  int apply = 0;
  if (in.Has("--apply")) {
    const std::string n = in.Value("--apply");
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos ||
        (apply = std::stoi(n)) < 1)
      return WrongUsage(in.err, "--apply takes the number of a recovery copy, 1 the newest");
  }
  return RecoverCommand(in.folder, apply, in.Has("--force"), in.settings, in.out, in.err);
}

// --prefer's side; false when it names none.
bool Preferred(const Invocation& in, std::optional<Side>& prefer) {
  if (!in.Has("--prefer")) return true;
  const std::string side = in.Value("--prefer");
  if (side != "ours" && side != "theirs") return false;
  prefer = side == "ours" ? Side::Ours : Side::Theirs;
  return true;
}

int Merge(const Invocation& in) {
  MergeRequest r{in.folder,    in.operands[0],      in.operands[1],
                 std::nullopt, in.Has("--dry-run"), in.settings.keptCopies};
  if (!Preferred(in, r.prefer)) return WrongUsage(in.err, "--prefer takes ours or theirs");
  return MergeCommand(r, in.out, in.err);
}

int Sync(const Invocation& in) {
  SyncRequest r{in.folder, in.operands[0], std::nullopt, in.settings};
  if (!Preferred(in, r.prefer)) return WrongUsage(in.err, "--prefer takes ours or theirs");
  return SyncCommand(r, in.out, in.err);
}

const Command* Find(std::string_view name) {
  for (const Command& c : Commands)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<OptionSpec> OptionOf(const Command& c, std::string_view name) {
  for (const OptionSpec& o : c.options)
    if (o.name == name) return o;
  return std::nullopt;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace

int RunCsvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const Settings& settings) {
  if (AsksForHelp(args)) {
    out << Synopsis() << Details();
    return StatusDone;
  }
  // -C FOLDER may also stand before the command, as with git.
  std::vector<std::string> words = args;
  std::vector<std::string> leading;
  while (words.size() >= 2 && words[0] == "-C") {
    leading = {words[0], words[1]};
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.empty()) return WrongUsage(err, "no command");
  const Command* command = Find(words[0]);
  if (!command) return WrongUsage(err, "no command is called " + words[0]);
  words.insert(words.begin() + 1, leading.begin(), leading.end());

  Invocation in{{}, {}, {}, out, err, settings};
  bool onlyOperands = false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string& word = words[k];
    if (onlyOperands || word.size() < 2 || word[0] != '-') {
      in.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      onlyOperands = true;
      continue;
    }
    const auto equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const auto option = OptionOf(*command, name);
    if (!option) return WrongUsage(err, "unknown option " + name);
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos)
        value = word.substr(equals + 1);
      else if (k + 1 < words.size())
        value = words[++k];
      else
        return WrongUsage(err, name + " takes a value");
    } else if (equals != std::string::npos) {
      return WrongUsage(err, name + " takes no value");
    }
    in.options.emplace_back(name, value);
  }
  const std::string what = std::string(command->name) + " " + std::string(command->operandsWanted);
  if (in.operands.size() < command->minOperands || in.operands.size() > command->maxOperands)
    return WrongUsage(err, what);
  in.folder = in.Value("-C");
  if (command->lastOperandIsFolder && in.operands.size() == command->maxOperands) {
    if (in.Has("-C")) return WrongUsage(err, "give the folder once, as -C FOLDER or as FOLDER");
    in.folder = in.operands.back();
    in.operands.pop_back();
  }
  try {
    return command->run(in);
  } catch (const TornPairRefusal& torn) {
    err << ToolName << ": " << torn.error.report() << "\n";
    return StatusTornPair;
  }
}
