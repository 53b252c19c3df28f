/*
 * Makes a uniquely named temporary folder and deletes it with all it holds when the object goes,
 * leaving the current folder alone.
 */
#include "terminal/ScratchFolder.h"

#include <unistd.h>

#include <stdexcept>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "cassadex-scratch-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
