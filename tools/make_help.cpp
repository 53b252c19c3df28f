// Turns the readable help pages into vcr.hlp: one record of 20 lines per
// page, each line a length byte and 76 characters. A page that does not
// fit the record is refused, so the program never shows a cut line.
//
//   make-help pages.txt vcr.hlp
//
// The source holds pages in order, each opened by a line "=== page N ...".

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/ProgramState.h"

namespace {

using Page = std::vector<std::string>;

bool Fail(const std::string& where, const std::string& why) {
  std::cerr << "make-help: " << where << ": " << why << '\n';
  return false;
}

bool ReadPages(const char* path, std::vector<Page>& pages) {
  std::ifstream in(path);
  if (!in) return Fail(path, "cannot be read");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = std::string(path) + ":" + std::to_string(number);
    if (line.rfind("=== page ", 0) == 0) {
      if (std::stoi(line.substr(9)) != static_cast<int>(pages.size()))
        return Fail(where, "pages must come in order from 0");
      pages.emplace_back();
      continue;
    }
    if (pages.empty()) return Fail(where, "text before the first page");
    for (const unsigned char c : line)
      if (c < 32 || c > 126) return Fail(where, "only printable ASCII is allowed");
    if (line.size() > HelpLine::MaxLength) return Fail(where, "a line holds at most 76 characters");
    pages.back().push_back(line);
    if (pages.back().size() > HelpLines) return Fail(where, "a page holds at most 20 lines");
  }
  if (pages.size() < 6) return Fail(path, "pages 0 to 5 are needed");
  return true;
}

std::string Record(const Page& page) {
  std::string record;
  for (int i = 0; i < HelpLines; ++i) {
    const std::string text = i < static_cast<int>(page.size()) ? page[i] : "";
    record += static_cast<char>(text.size());
    record += text;
    record.append(HelpLine::MaxLength - text.size(), ' ');
  }
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make-help PAGES.txt OUT.hlp\n";
    return 2;
  }
  std::vector<Page> pages;
  if (!ReadPages(argv[1], pages)) return 1;
  std::ostringstream out;
  for (const Page& page : pages) out << Record(page);
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out.str();
  if (!file.flush()) {
    Fail(argv[2], "cannot be written");
    return 1;
  }
  return 0;
}
