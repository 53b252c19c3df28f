#pragma once
// One command of cassadex-csv as a row of a table: its name, what it takes
// and the function that runs it. The command line is read once, by the
// table, so every command takes -C FOLDER and its options alike.

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Settings.h"

// What one command was asked, read from the command line.
struct Invocation {
  // The catalogue's folder: -C FOLDER or the positional FOLDER of a command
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

struct OptionSpec {
  std::string_view name;  // "--replace", "-o"
  bool takesValue;
};

struct Command {
  std::string_view name;
  std::string_view synopsis;  // after the command's name: "[--replace] FILE [FOLDER]"
  std::string_view help;      // lines for --help, each indented by two blanks
  std::span<const OptionSpec> options;
  std::size_t minOperands, maxOperands;  // the positional FOLDER counted
  bool lastOperandIsFolder;              // the operand at maxOperands - 1, when given
  std::string_view operandsWanted;       // "takes a FILE and at most a FOLDER"
  int (*run)(const Invocation&);
};
