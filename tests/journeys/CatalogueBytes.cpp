/*
 * Builds the bytes of a catalogue and the printed text expected for its movies, so that tests can
 * compare whole files. A movie is a list of nine texts: Record packs it into fixed-width fields,
 * Catalogue joins the records and fills the file to its full size, and FieldsOf turns a record
 * back into texts. WithFiles hands such bytes to a session, which writes them into its folder
 * through the prepare hook.
 */
#include "journeys/CatalogueBytes.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Pad(const std::string& text, std::size_t width, char fill) {
  std::string out = text.substr(0, width);
  out.resize(width, fill);
  return out;
}

}  // namespace

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Record(const Fields& fields) {
  std::string record;
  for (int f = 0; f < 9; ++f) {
    const std::string text = f < static_cast<int>(fields.size()) ? fields[f] : "";
    // One length byte, the text, then zeros: "SF" in the 8-wide Type field becomes 2, S, F and six
    // zeros. The text must fit, or the record grows.
    std::string field(FieldWidths[f] + 1, '\0');
    field[0] = static_cast<char>(text.size());
    field.replace(1, text.size(), text);
    record += field;
  }
  return record;
}

Fields FieldsOf(std::string_view record) {
  Fields fields;
  std::size_t at = 0;
  for (const int width : FieldWidths) {
    const auto length = static_cast<unsigned char>(record[at]);
    // The length is capped at the width, so a stored 200 in Type still reads only 8 characters.
    fields.emplace_back(record.substr(at + 1, std::min(length, static_cast<unsigned char>(width))));
    at += width + 1;
  }
  return fields;
}

std::string Catalogue(const std::vector<Fields>& movies) {
  std::string file;
  for (const Fields& m : movies) file += Record(m);
  return CatalogueOf(file);
}

std::string CatalogueOf(std::string records) {
  records.resize(std::size_t{Slots} * RecordBytes, '\0');
  return records;
}

// Low byte first: 2500 is 0x09C4, stored as C4 09.
std::string Count(int n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }

std::string PrintedEntry(const Fields& m) {
  return Pad(m[0], 43, '.') + Pad(m[1], 11, '.') + Pad(m[2], 7, '.') + m[3] + "\r\n" +
         Pad(m[4], 18, ' ') + "  " + Pad(m[5], 18, ' ') + "  " + Pad(m[6], 18, ' ') + "  " +
         Pad(m[7], 6, ' ') + "  " + Pad(m[8], 12, ' ') + "\r\n" + "\r\n";
}

std::string PrintedSheet(const Fields& m) {
  static constexpr const char* Labels[] = {"Name       ", "Type       ", "Tape       ",
                                           "Comment    ", "Star #1    ", "Star #2    ",
                                           "Star #3    ", "Rating     ", "Run Time   "};
  const std::string indent(20, ' ');
  std::string sheet = "\r\n";
  for (int f = 0; f < 9; ++f) sheet += indent + Labels[f] + m[f] + "\r\n";
  return sheet + "\r\n";
}

SessionOptions WithFiles(const std::string& records, const std::string& count) {
  SessionOptions options;
  // Captures by copy, because the hook runs after the parameters are gone.
  options.prepare = [=](const fs::path& folder) {
    std::ofstream(folder / "vcr.dat", std::ios::binary) << records;
    std::ofstream(folder / "nmbvcr.dat", std::ios::binary) << count;
  };
  return options;
}
