/*
 * Builds help text from the command and option rows, so that a new row shows up without a change
 * here. Rows become pairs of term and help, Columns sets the terms to a common width, and Filled
 * breaks the help into lines beside them. The same path serves the tool's help and that of one
 * command.
 */
#include "csv/CommandHelp.h"

#include <algorithm>

#include "csv/CommandWords.h"
#include "csv/ToolStatus.h"

namespace {

// Terms and their help in two columns, each later line of a help lined up
// under its first.
struct Term {
  // The term is put together and owned here, while the help is only a view of the row's words,
  // which must outlive it.
  std::string term;
  std::string_view help;
};

constexpr std::size_t LineWidth = 79;

// The words of text filled into lines of LineWidth, each after indent
// blanks but the first, which follows what line holds already.
std::string Filled(std::string line, std::string_view text, std::size_t indent) {
  std::string filled;
  bool first = true;
  while (!text.empty()) {
    // With no blank left, find gives npos and the minimum takes the rest as the last word; the
    // minimum below likewise keeps the removal inside the text.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // A line of 74 characters takes a word of 4, since 74 + 1 + 4 = 79, but a word of 5 starts the
    // next line. The first word of a line is not measured, so an overlong word stands whole on its
    // line instead of looping.
    if (!first && line.size() + 1 + word.size() > LineWidth) {
      filled += line + "\n";
      line.assign(indent, ' ');
      first = true;
    }
    line += (first ? "" : " ") + std::string(word);
    first = false;
  }
  return filled + line + "\n";
}

std::string Columns(const std::vector<Term>& terms) {
  std::size_t width = 0;
  for (const Term& t : terms) width = std::max(width, t.term.size());
  // Two blanks before the term and two after the widest: a widest term of 10 puts the help at
  // column 14, and the resize below pads shorter terms to the same place.
  const std::size_t indent = 2 + width + 2;
  std::string text;
  for (const Term& t : terms) {
    std::string line = "  " + t.term;
    line.resize(indent, ' ');
    text += Filled(line, t.help, indent);
  }
  return text;
}

// A long name takes its value after "=", a short one after a blank, giving "-C DIR,
// --directory=DIR", or "-h, --help" for a switch.
std::string TermOf(const OptionRow& row) {
  auto named = [&](std::string_view name) {
    if (row.value.empty()) return std::string(name);
    return std::string(name) + (name.starts_with("--") ? "=" : " ") + std::string(row.value);
  };
  return row.alias.empty() ? named(row.name) : named(row.name) + ", " + named(row.alias);
}

std::vector<Term> OptionTerms(std::span<const OptionRow> rows) {
  std::vector<Term> terms;
  for (const OptionRow& row : rows) terms.push_back({TermOf(row), row.help});
  return terms;
}

}  // namespace

std::string ToolHelp(std::span<const Command> commands) {
  std::vector<Term> terms;
  for (const Command& c : commands)
    terms.push_back(
        {std::string(c.name) + (c.operands.empty() ? "" : " ") + std::string(c.operands), c.help});
  // The statuses and the default number of backups are plain words in this text, so a change to
  // them elsewhere has to be made here too.
  return std::string("Usage: ") + ToolName + " [-C DIR] COMMAND [OPTION]... [OPERAND]...\n" +
         "       " + ToolName + " help COMMAND | --help | --version\n" +
         "\n"
         "The catalogue is the pair vcr.dat and nmbvcr.dat in the folder DIR,\n"
         "by default the current folder. Each save keeps the pair it replaces\n"
         "in DIR/backups, @1 the newest: CASSADEX_BACKUPS=N keeps N of them\n"
         "(default 5, 0 makes none).\n"
         "\n"
         "Commands:\n" +
         Columns(terms) +
         "\n"
         "Options of every command, before it or after it:\n" +
         Columns(OptionTerms(CommonOptions)) + "\n" + ToolName +
         " help COMMAND or COMMAND --help shows a command's own options.\n"
         "\n"
         "Exit status: 0 done, 1 a problem found, 64 wrong usage, 75 the\n"
         "catalogue is in use by a running cassadex; diff: 0 the same, 1 not,\n"
         "2 trouble.\n";
}

std::string CommandHelp(const Command& c) {
  std::string text = std::string("Usage: ") + ToolName + " " + std::string(c.name) +
                     " [OPTION]..." + (c.operands.empty() ? "" : " ") + std::string(c.operands) +
                     "\n" + Filled("  ", c.help, 2) + "\nOptions:\n";
  std::vector<Term> terms = OptionTerms(c.options);
  // The common options join the command's own before the columns are measured, so that both sets
  // line up.
  for (Term& t : OptionTerms(CommonOptions)) terms.push_back(t);
  return text + Columns(terms);
}
