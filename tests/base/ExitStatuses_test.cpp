// The README's and the manual pages' tables of exit statuses say what the
// code's one list says, row for row and word for word, and the run-time
// errors a file operation can give are all in it.

#include "base/ExitStatuses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/PosixFile.h"

namespace {

struct DocumentedRow {
  std::string status, cassadex, csv;
  bool operator==(const DocumentedRow&) const = default;
};

void PrintTo(const DocumentedRow& r, std::ostream* out) {
  *out << r.status << " | " << r.cassadex << " | " << r.csv;
}

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(CASSADEX_SOURCE_DIR) + "/" + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text between the first line that starts with `from` and the next
// line that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  const auto start = text.find("\n" + from);
  if (start == std::string::npos) return {};
  const auto end = text.find("\n" + to, start + from.size() + 1);
  return text.substr(start + from.size() + 1, end == std::string::npos ? end : end - start);
}

std::string Replaced(const std::string& text, const std::string& what, const std::string& with) {
  return std::regex_replace(text, std::regex(what), with);
}

std::vector<DocumentedRow> CodeRows(bool csvOnly) {
  std::vector<DocumentedRow> rows;
  for (const ExitStatusRow& r : ExitStatuses)
    if (!csvOnly || !r.csv.empty())
      rows.push_back(
          {std::to_string(r.status), csvOnly ? "" : std::string(r.cassadex), std::string(r.csv)});
  return rows;
}

std::vector<DocumentedRow> ReadmeRows() {
  std::istringstream lines(Section(SourceFile("README.md"), "## Exit status", "## "));
  std::vector<DocumentedRow> rows;
  const std::regex row(R"(^\| *([0-9]+) *\| *(.*?) *\| *(.*?) *\|$)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row))
      rows.push_back({m[1], Replaced(m[2], "`", ""), Replaced(m[3], "`", "")});
  }
  return rows;
}

std::string Unescaped(const std::string& roff) { return Replaced(roff, R"(\\-)", "-"); }

// tbl's rows, a text block (T{ ... T}) taken as one cell and "\-" as none.
std::vector<DocumentedRow> ManTableRows() {
  std::string table = Section(SourceFile("man/cassadex.1.in"), ".SH EXIT STATUS", ".TE");
  table = Replaced(Replaced(table, "T\\{\n", ""), "\nT\\}", "");
  std::istringstream lines(table);
  std::vector<DocumentedRow> rows;
  const std::regex row("^([0-9]+)\t([^\t]*)\t([^\t]*)$");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const auto cell = [](const std::string& c) { return c == "\\-" ? "" : Unescaped(c); };
    rows.push_back({m[1], cell(m[2]), cell(m[3])});
  }
  return rows;
}

// ".TP", ".B N", then the meaning as a sentence.
std::vector<DocumentedRow> ManListRows() {
  std::istringstream lines(Section(SourceFile("man/cassadex-csv.1.in"), ".SH EXIT STATUS", ".PP"));
  std::vector<DocumentedRow> rows;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(".B ", 0) != 0) continue;
    std::string meaning;
    std::getline(lines, meaning);
    meaning = Unescaped(meaning);
    if (!meaning.empty()) meaning[0] = static_cast<char>(std::tolower(meaning[0]));
    if (!meaning.empty() && meaning.back() == '.') meaning.pop_back();
    rows.push_back({line.substr(3), "", meaning});
  }
  return rows;
}

TEST(ExitStatuses, EveryDocumentedTableIsTheCodesList) {
  EXPECT_EQ(ReadmeRows(), CodeRows(false)) << "README.md";
  EXPECT_EQ(ManTableRows(), CodeRows(false)) << "man/cassadex.1.in";
  EXPECT_EQ(ManListRows(), CodeRows(true)) << "man/cassadex-csv.1.in";
}

TEST(ExitStatuses, EveryRowIsOnceAndForAProgram) {
  for (std::size_t i = 0; i < std::size(ExitStatuses); ++i) {
    const ExitStatusRow& r = ExitStatuses[i];
    EXPECT_FALSE(r.cassadex.empty() && r.csv.empty()) << r.status;
    if (i > 0) {
      EXPECT_LT(ExitStatuses[i - 1].status, r.status);
    }
  }
}

// Whatever the system says, a failed file operation ends cassadex with a
// status the table has.
TEST(ExitStatuses, EveryFileErrorIsListed) {
  for (const FileAction action : {FileAction::Open, FileAction::Read, FileAction::Write})
    for (int err = 0; err < 134; ++err) {
      const int status = ErrorNumber(err, action);
      EXPECT_TRUE(std::any_of(
          std::begin(ExitStatuses), std::end(ExitStatuses),
          [&](const ExitStatusRow& r) { return r.status == status && !r.cassadex.empty(); }))
          << "errno " << err << " gives " << status;
    }
}

}  // namespace
