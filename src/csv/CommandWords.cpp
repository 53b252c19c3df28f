/*
 * Reads the command line in one pass from left to right: common options, the command's name, then
 * its options and operands mixed. WordReader keeps the position and writes what it finds straight
 * into the CommandWords, where the first problem ends the reading. A request for help also ends it
 * early, so that help is given even where operands are missing. Operands are counted last, once
 * all words are sorted.
 */
#include "csv/CommandWords.h"

#include <algorithm>
#include <optional>

namespace {

// clang-format off
constexpr OptionRow Common[] = {
    {.name = "-C", .value = "DIR", .help = "the catalogue's folder, by default the current one",
     .alias = "--directory"},
    {.name = "-h", .help = "this help", .alias = "--help"},
};
// clang-format on

bool IsFolderOption(const OptionRow& row) { return row.name == Common[0].name; }
// The common rows are known by their position in Common, so the folder row must stay first and the
// help row second.
bool IsHelpOption(const OptionRow& row) { return row.name == Common[1].name; }

// A later relative -C DIR is taken inside the earlier one, as make does.
void ChangeFolder(std::string& folder, const std::string& dir) {
  // "-C a -C b" gives "a/b", while "-C a -C /b" gives "/b".
  folder = folder.empty() || dir.starts_with('/') ? dir : folder + "/" + dir;
}

const OptionRow* RowNamed(std::span<const OptionRow> rows, std::string_view name) {
  for (const OptionRow& row : rows)
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  return nullptr;
}

// Holds references to the words and to the result, so both must outlive it. Peek and Take do not
// check the end: ask More first.
class WordReader {
 public:
  WordReader(const std::vector<std::string>& args, CommandWords& line) : args_(args), line_(line) {}

  bool More() const { return next_ < args_.size(); }
  const std::string& Peek() const { return args_[next_]; }
  const std::string& Take() { return args_[next_++]; }

  // Reads the option that is the next word; false, with the problem said,
  // when it is none the rows or the common ones name.
  bool Option(std::span<const OptionRow> rows) {
    // "--today=2026-12-24" splits at the first "=", and "-oFILE" after two characters. Short
    // switches therefore cannot be run together: "-hx" is read as -h with the value "x" and
    // refused.
    const std::string word = Take();
    const bool isLong = word.starts_with("--");
    const std::size_t equals = isLong ? word.find('=') : std::string::npos;
    const std::string name = isLong ? word.substr(0, equals) : word.substr(0, 2);
    // The common rows are looked up first, so a command's own row cannot take over -C or -h.
    const OptionRow* row = RowNamed(Common, name);
    if (!row) row = RowNamed(rows, name);
    if (!row) return Fail("unknown option " + name);
    // An optional tells a missing value from an empty one: "--name=" gives an empty value and does
    // not go on to take the next word.
    std::optional<std::string> value;
    if (isLong && equals != std::string::npos) value = word.substr(equals + 1);
    if (!isLong && word.size() > 2) value = word.substr(2);
    if (row->value.empty()) {
      if (value) return Fail(name + " takes no value");
    } else if (!value) {
      if (!More()) return Fail(name + " takes a value");
      // The next word is taken as the value whatever it looks like, even when it begins with "-".
      value = Take();
    }
    if (IsHelpOption(*row))
      line_.help = true;
    else if (IsFolderOption(*row))
      ChangeFolder(line_.folder, *value);
    else
      line_.options.emplace_back(row->name, value.value_or(""));
    return true;
  }

  bool Fail(std::string why) {
    line_.problem = std::move(why);
    return false;
  }

 private:
  const std::vector<std::string>& args_;
  CommandWords& line_;
  std::size_t next_ = 0;
};

// A lone "-" is an operand. "--" passes this test as well, so callers have to tell it apart before
// they read an option.
bool IsOptionWord(const std::string& word) { return word.size() >= 2 && word[0] == '-'; }

const Command* Named(std::span<const Command> commands, std::string_view name) {
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [&](const Command& c) { return c.name == name; });
  return found == commands.end() ? nullptr : &*found;
}

// "help" and "help COMMAND".
void ReadHelpWords(WordReader& words, std::span<const Command> commands, CommandWords& line) {
  line.help = true;
  if (!words.More()) return;
  const std::string name = words.Take();
  line.command = Named(commands, name);
  if (!line.command) {
    words.Fail("no command is called " + name);
  } else if (words.More()) {
    // The command found is dropped again, so that a refused line does not name one.
    line.command = nullptr;
    words.Fail("help takes at most one COMMAND");
  }
}

void CountOperands(CommandWords& line) {
  const Command& c = *line.command;
  if (line.operands.size() < c.minOperands || line.operands.size() > c.maxOperands) {
    line.problem = std::string(c.name) + " " + std::string(c.operandsWanted);
    return;
  }
  // The folder counts towards maxOperands, so it is there only when all places are filled. With
  // "FILE [FOLDER]", limits 1 and 2, one word is the FILE; of two, the second moves to folder and
  // operands keeps just the FILE.
  if (c.lastOperandIsFolder && line.operands.size() == c.maxOperands) {
    if (!line.folder.empty()) {
      line.problem = "give the folder once, as -C DIR or as FOLDER";
      return;
    }
    line.folder = line.operands.back();
    line.operands.pop_back();
  }
}

}  // namespace

const std::span<const OptionRow> CommonOptions = Common;

CommandWords ReadCommandWords(const std::vector<std::string>& args,
                              std::span<const Command> commands) {
  CommandWords line;
  WordReader words(args, line);
  // The common options may also stand before the command, as with git.
  while (words.More() && IsOptionWord(words.Peek()) && words.Peek() != "--")
    if (!words.Option({})) return line;
  if (words.More() && words.Peek() == "--") words.Take();
  if (!words.More()) {
    // Options alone are enough when one of them asked for help; the command then stays null.
    if (!line.help) words.Fail("no command");
    return line;
  }
  const std::string name = words.Take();
  // Taken before the table is searched, so a row named "help" would never be reached.
  if (name == "help") {
    ReadHelpWords(words, commands, line);
    return line;
  }
  line.command = Named(commands, name);
  if (!line.command) {
    words.Fail("no command is called " + name);
    return line;
  }
  // Help asked for before the name, as in "-h diff", leaves the command set and the remaining
  // words unread.
  if (line.help) return line;
  bool onlyOperands = false;
  while (words.More()) {
    if (onlyOperands || !IsOptionWord(words.Peek())) {
      line.operands.push_back(words.Take());
    } else if (words.Peek() == "--") {
      words.Take();
      // From here on words that begin with "-" are operands too, and a second "--" is one itself.
      onlyOperands = true;
    } else if (!words.Option(line.command->options)) {
      return line;
    }
    if (line.help) return line;
  }
  if (!line.help) CountOperands(line);
  return line;
}
