// The name search over a full catalogue, headless: every name compared,
// the pick list drawn into the cell buffer and shown before each key, the
// number typed at "Which one ? " and read.

#include <benchmark/benchmark.h>

#include <string>

#include "common/MadeUpCatalogue.h"
#include "lookup/NameSearch.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "ui/Program.h"

namespace {

// No made-up name holds these words, so the matches are exactly the ones
// put in.
struct Piece {
  const char* text;
  int matches;       // spread evenly over the catalogue
  const char* keys;  // the 40th match fills a page, whose prompt takes a key
};
constexpr Piece OneMatch{"Zebra", 1, "1<Enter>"}, FullPage{"Quokka", 40, " 1<Enter>"};

ProgramState Catalogue(const Piece& piece) {
  ProgramState s = MadeUpCatalogue();
  for (int i = 0; i < piece.matches; ++i) {
    MovieRec& m = s.Movies[1 + (2 * i + 1) * MaxMovies / (2 * piece.matches)];
    m.Name.assign(std::string(piece.text) + " " + std::string(m.Name.view()));
  }
  s.SearchText.assign(piece.text);
  return s;
}

void Find(benchmark::State& state, Piece piece) {
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  Program p(backend, printer);
  p.state = Catalogue(piece);
  for (auto _ : state) {
    backend.Type(piece.keys);
    FindByName(p);
    if (p.state.CurrentIndex != 1) state.SkipWithError("the choice was not read");
  }
}

[[maybe_unused]] const bool Registered = [] {
  const std::pair<const char*, Piece> cases[] = {{"/one-match-in-2500", OneMatch},
                                                 {"/40-matches-in-2500", FullPage}};
  for (const auto& [name, piece] : cases)
    benchmark::RegisterBenchmark((std::string("FindByName") + name).c_str(), Find, piece)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
