#pragma once
// One command of cassadex-csv as a row of a table: its name, its operands,
// its options each with its help, and the function that runs it. The
// command line is read once, by the table, so every command takes -C DIR,
// --help and its options alike, and its help is made from its own rows.

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Settings.h"

// What one command was asked, read from the command line.
struct Invocation {
  std::string_view command;  // its name, for the hint after a wrong usage
  // The catalogue's folder: -C DIR or the positional FOLDER of a command
  // that takes one; empty for the current folder.
  std::string folder;
  std::vector<std::string> operands;  // the other words, in order
  // Each option as given ("--replace", ""), ("--today", "2026-12-24"), in
  // order; an option may be given more than once.
  std::vector<std::pair<std::string, std::string>> options;
  std::ostream& out;
  std::ostream& err;
  const Settings& settings;

  bool Has(std::string_view option) const;
  // The last value given for the option, empty when it was not given.
  std::string Value(std::string_view option) const;
  std::vector<std::string> Values(std::string_view option) const;
};

struct OptionRow {
  std::string_view name;        // "--replace", "-o"
  std::string_view value = {};  // what it takes, as its help names it; empty for a switch
  std::string_view help;        // words, filled into lines as the help is shown
  std::string_view alias = {};  // a second name: "--directory" for -C
};

struct Command {
  std::string_view name;
  std::string_view operands = {};  // as the usage line shows them: "FILE [FOLDER]"
  std::string_view help = {};      // what it does, in words to fill
  std::span<const OptionRow> options = {};
  std::size_t minOperands = 0, maxOperands = 0;  // the positional FOLDER counted
  bool lastOperandIsFolder = false;              // the operand at maxOperands - 1, when given
  std::string_view operandsWanted = {};          // "takes a FILE and at most a FOLDER"
  int (*run)(const Invocation&) = nullptr;
};

// Says why on one line and how to ask for the command's help (the tool's
// when command is empty). Returns the status of a wrong usage.
int WrongUsage(std::ostream& err, std::string_view command, std::string_view why);
inline int WrongUsage(const Invocation& in, std::string_view why) {
  return WrongUsage(in.err, in.command, why);
}
