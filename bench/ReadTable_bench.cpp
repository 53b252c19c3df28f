// An import's reading of a full catalogue exported as CSV, XLSX and ODS,
// and of a CSV file whose one field is 100 MB, which is refused at its
// 121st byte.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "catalogue/CatalogueFiles.h"
#include "common/MadeUpCatalogue.h"
#include "csv/commands/CsvTool.h"
#include "csv/sheets/TableSource.h"
#include "support/TempFolder.h"

namespace {

// A fresh folder, current while it lasts, with a full catalogue exported
// to movies.csv, movies.xlsx and movies.ods.
struct ExportedFolder {
  TempFolder folder;
  ExportedFolder() {
    const ProgramState full = MadeUpCatalogue();
    WriteCatalogue(full, CatalogueLock(""), MissingCount::IsMade);
    std::ostringstream out, err;
    for (const char* file : {"movies.csv", "movies.xlsx", "movies.ods"})
      if (RunCsvTool({"export", "-o", file}, out, err) != 0) throw std::runtime_error(err.str());
    std::ofstream("huge.csv") << "Name\r\n" << std::string(100 << 20, 'x') << "\r\n";
  }
};

void ReadTable(benchmark::State& state, const char* file, bool refused) {
  ExportedFolder f;
  for (auto _ : state) {
    CsvTable table;
    std::string why;
    if (!ReadTableFile(file, false, table, why) || table.problem.empty() == refused)
      state.SkipWithError(why.empty() ? table.problem.c_str() : why.c_str());
    benchmark::DoNotOptimize(table.records.data());
  }
}

}  // namespace

// The cases' names as written: the formatter would space out their hyphens.
// clang-format off
BENCHMARK_CAPTURE(ReadTable, 2500-movies-as-CSV, "movies.csv", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTable, 2500-movies-as-XLSX, "movies.xlsx", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTable, 2500-movies-as-ODS, "movies.ods", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTable, a-100-MB-field-refused, "huge.csv", true)
    ->Unit(benchmark::kMillisecond);
// clang-format on
