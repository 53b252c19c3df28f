// The fuzz target: the whole program, headless, from start-up until its
// keys are used up, over the catalogue files and keys an input gives.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Cassadex.h"
#include "catalogue/PairFiles.h"
#include "fuzz/FuzzCase.h"
#include "fuzz/RunWatch.h"
#include "support/HeadlessBackend.h"
#include "support/HeadlessPrinter.h"
#include "support/TempFolder.h"
#include "ui/Program.h"

namespace {

namespace fs = std::filesystem;

// Memory-backed storage where there is some, as every case writes its
// files anew.
fs::path FolderRoot() {
  constexpr const char* Memory = "/dev/shm";
  std::error_code ignored;
  if (fs::is_directory(Memory, ignored) && access(Memory, W_OK) == 0) return Memory;
  return {};
}

// Made once and removed when the process ends normally. A case has it as
// the current folder, since the program reads and writes its files there;
// between cases the process is back where it started, where the fuzzer
// reads its corpus and writes what it finds.
TempFolder& Folder() {
  static TempFolder folder(TempFolder::Place::Stay, FolderRoot());
  return folder;
}

// Empties the folder and puts in it the files a case starts from.
void PutFiles(const TempFolder& folder, const CaseFiles& files) {
  folder.Empty();
  if (files.records) folder.Write(RecordsFileName, *files.records);
  if (files.count) folder.Write(CountFileName, *files.count);
  if (files.help) folder.AddHelpFile();
}

// The fuzzer writes a crashing input down in the middle of a run, when the
// run's folder is the current one: a place given without a folder, or none,
// is taken to mean where the fuzzer started.
void AnchorArtifacts(int* argc, char*** argv) {
  static std::vector<std::string> words;
  static std::vector<char*> pointers;
  const std::string here = fs::current_path().string() + "/";
  bool placed = false;
  for (int i = 0; i < *argc; ++i) {
    std::string word = (*argv)[i];
    for (const std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      if (word.rfind(flag, 0) != 0) continue;
      placed = true;
      if (word.size() == flag.size() || word[flag.size()] != '/')
        word = std::string(flag) + here + word.substr(flag.size());
    }
    words.push_back(word);
  }
  if (!placed) words.insert(words.begin() + 1, "-artifact_prefix=" + here);
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(words.size());
  *argv = pointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AnchorArtifacts(argc, argv);
  Folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzCase c = DecodeCase(data, size);
  const CaseFiles files = FilesOf(c);
  TempFolder& folder = Folder();
  PutFiles(folder, files);
  folder.Enter();
  HeadlessBackend backend;
  HeadlessPrinter printer(backend);
  for (const ScriptKey& k : c.keys) backend.Push(k.event, k.atMs);
  // Each run starts from a folder of files alone; kept copies have tests
  // of their own.
  Settings settings;
  settings.keptCopies = 0;
  Program p(backend, printer, settings);
  RunWatch watch(files, folder, p);
  backend.OnEvent([&](const InputEvent&) { watch.BeforeEvent(); });
  const RunResult outcome = RunCassadex(p, [&](const Program&) { watch.BeforeShutDown(); });
  watch.AtEnd(outcome, backend.Screen());
  folder.Leave();
  return 0;
}
