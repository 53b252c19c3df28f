/*
 * Prints a catalogue file as text for git and refuses git's own merge of one. The text command
 * reads the file whole, tells its kind by size alone, and prints a count, one line per movie, or
 * the bytes unchanged. The merge command touches no file: git takes a failing status from a merge
 * driver as a conflict.
 */
#include "csv/commands/GitDrivers.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "catalogue/MovieFields.h"
#include "catalogue/PairFiles.h"
#include "csv/Cp437Text.h"
#include "csv/MovieColumns.h"
#include "csv/ToolStatus.h"

namespace {

// Far beyond a pair's file: git hands the driver the file whole.
constexpr std::size_t MostBytes = RecordsFileSize + (1 << 20);

// The name, then each other field that holds anything, named.
std::string MovieLine(const MovieRec& m) {
  // A record with an empty name and no other field filled gives "", which the caller takes as an
  // empty slot.
  std::string line = Cp437ToUtf8(m.Name.view());
  for (int f = Field::Name + 1; f < FieldCount; ++f)
    if (!FieldText(m, f).empty())
      line += "  " + std::string(ColumnNames[f]) + "=" + Cp437ToUtf8(FieldText(m, f));
  return line;
}

}  // namespace

int GitTextCommand(const std::string& file, std::ostream& out, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  bytes.resize(MostBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A file shorter than the buffer sets eof and fail together, which is the normal end; a file
  // that did not open fails without eof.
  if (!in.eof() && !in) {
    err << ToolName << ": cannot read " << file << "\n";
    return StatusProblem;
  }
  if (bytes.size() == CountFileSize) {
    out << "count "
        << CountFromBytes(static_cast<unsigned char>(bytes[0]),
                          static_cast<unsigned char>(bytes[1]))
        << "\n";
  } else if (bytes.size() >= RecordsFileSize) {
    // Slots count from 0 here, and bytes after the last record are not shown.
    for (std::size_t slot = 0; slot < RecordsFileSize / MovieRecSize; ++slot) {
      MovieRec m;
      std::memcpy(&m, bytes.data() + slot * MovieRecSize, MovieRecSize);
      if (const std::string line = MovieLine(m); !line.empty()) out << line << "\n";
    }
  } else {
    out << bytes;
  }
  out.flush();
  return StatusDone;
}

int GitMergeCommand(const std::string& path, std::ostream& err) {
  err << ToolName << ": " << path
      << " changed on both sides; git merges file by file and a catalogue is a pair: run "
      << ToolName << " sync REMOTE in the catalogue's folder to merge it movie by movie\n";
  return StatusProblem;
}
