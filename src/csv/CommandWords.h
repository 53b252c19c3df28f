#pragma once
// The words of cassadex-csv's command line read against the table of
// commands: the options every command takes (-C DIR, -CDIR, --directory=DIR
// as make has them, and --help), the command's own rows (--name VALUE,
// --name=VALUE, -xVALUE), "--" to end the options, and the operands
// counted, so that a command runs only on words it takes.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "csv/Command.h"

// The options of every command, as their help shows them.
extern const std::span<const OptionRow> CommonOptions;

struct CommandWords {
  const Command* command = nullptr;  // none for the tool's own help
  bool help = false;                 // --help, -h or "help COMMAND"
  std::string problem;               // a wrong usage, in one line
  std::string folder;                // of -C, or the positional FOLDER
  std::vector<std::string> operands;
  std::vector<std::pair<std::string, std::string>> options;
};

// args are the words after the program's name.
CommandWords ReadCommandWords(const std::vector<std::string>& args,
                              std::span<const Command> commands);
