/*
 * Reads a named file or standard input as one table, choosing the reader by the content and not by
 * the name. FileBytes lets the first bytes be looked at and then read again, which works for a
 * pipe as well. A file that starts like a zip goes to FromZip, which tells XLSX from ODS; the rest
 * goes to FromText, which settles the encoding first. A problem without a line number fails the
 * whole read, while one with a line stays in the table for the caller.
 */
#include "csv/sheets/TableSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>
#include <streambuf>

#include "csv/RecodedText.h"
#include "csv/SpreadsheetQuote.h"
#include "csv/TableBuilder.h"
#include "csv/sheets/OdsReader.h"
#include "csv/sheets/XlsxReader.h"
#include "csv/sheets/ZipReader.h"

namespace {

constexpr std::string_view ZipMagic = "PK\x03\x04";
constexpr std::string_view OdsType = "application/vnd.oasis.opendocument.spreadsheet";

// A file read through a buffer whose start can be looked at before it is
// read; a failed read is kept, not taken for the end.
class FileBytes : public std::streambuf {
 public:
  // With all three pointers equal the buffer counts as empty, so the first read calls underflow.
  explicit FileBytes(int fd) : fd_(fd) { setg(buffer_, buffer_, buffer_); }

  // Call it before anything is read, as it sets the read position back to the buffer's start; n
  // may not exceed the buffer. It loops because a pipe can give fewer bytes than asked for. A file
  // shorter than n gives what it has, and asking again returns the same bytes.
  std::string_view Start(std::size_t n) {
    std::size_t held = static_cast<std::size_t>(egptr() - buffer_);
    while (held < n && !ended_) held += Fill(buffer_ + held, sizeof buffer_ - held);
    setg(buffer_, buffer_, buffer_ + held);
    return {buffer_, std::min(held, n)};
  }
  int Error() const { return error_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // Once the end or an error is met, read is not called again; a terminal could otherwise wait
    // for more input.
    const std::size_t n = ended_ ? 0 : Fill(buffer_, sizeof buffer_);
    setg(buffer_, buffer_, buffer_ + n);
    return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  // Returns 0 both at the end and on an error, so whoever reads to the end must then ask Error()
  // which it was. A read broken off by a signal is tried again.
  std::size_t Fill(char* into, std::size_t room) {
    for (;;) {
      const ssize_t n = read(fd_, into, room);
      if (n > 0) return static_cast<std::size_t>(n);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      ended_ = true;
      return 0;
    }
  }

  int fd_;
  bool ended_ = false;
  int error_ = 0;
  char buffer_[65536];
};

CsvTable Problem(std::string what) {
  CsvTable table;
  table.problem = std::move(what);
  return table;
}

// The archive is taken into memory whole, as a zip's directory stands at its end and standard
// input may not allow seeking.
CsvTable FromZip(FileBytes& file, const TableBounds& bounds) {
  std::string bytes;
  char chunk[65536];
  for (std::streamsize n; (n = file.sgetn(chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(n));
    // Checked after every chunk, so an endless input is given up at most one chunk past the limit.
    if (bytes.size() > PartLimit)
      return Problem("a zip archive of more than " + std::to_string(PartLimit >> 20) + " MB");
  }
  if (file.Error() != 0) return Problem(std::strerror(file.Error()));
  const ZipReader zip(bytes);
  if (!zip.Problem().empty()) return Problem(zip.Problem());
  if (zip.Has("xl/workbook.xml")) return ReadXlsx(zip, bounds);
  std::string type;
  if (zip.Has("mimetype"))
    zip.Read("mimetype", [&](std::string_view b) {
      // A type longer than the one looked for cannot match, so the callback returns false and no
      // more of it is gathered.
      type += b;
      return type.size() <= OdsType.size();
    });
  if (type == OdsType) return ReadOds(zip, bounds);
  return Problem("a zip archive, but neither an XLSX workbook nor an ODS spreadsheet");
}

// UTF-16 is known by its byte order mark; UTF-8 is read as it stands.
std::string EncodingOf(FileBytes& file, const CsvForm& form) {
  // An encoding given by the caller wins over the mark. An empty result means that the bytes are
  // read without recoding.
  if (!form.encoding.empty()) return form.encoding;
  const std::string_view start = file.Start(2);
  return start == "\xFF\xFE" || start == "\xFE\xFF" ? "UTF-16" : "";
}

CsvTable FromText(FileBytes& file, const TableBounds& bounds, const CsvForm& form) {
  const std::string encoding = EncodingOf(file, form);
  CsvTable table;
  if (encoding.empty()) {
    std::istream in(&file);
    table = ReadCsv(in, bounds, form.delimiter);
  } else {
    // The recoder stands between the file and the CSV reader. Its problem is asked for before
    // reading and again after, since bytes that cannot be converted turn up only as they are read.
    RecodedText text(file, encoding);
    if (!text.Problem().empty()) return Problem(text.Problem());
    std::istream in(&text);
    table = ReadCsv(in, bounds, form.delimiter);
    if (!text.Problem().empty()) table = Problem(text.Problem());
  }
  // Comes last, so that a failed read replaces whatever was made of the text cut short by it.
  if (file.Error() != 0) table = Problem(std::strerror(file.Error()));
  return table;
}

}  // namespace

bool ReadTableFile(const std::string& name, bool forSpreadsheet, CsvTable& table, std::string& why,
                   const CsvForm& form) {
  // "-" is standard input, whatever it is; a named file must be a
  // regular one, never a FIFO or a device that could hold the import up.
  const bool standardInput = name == "-";
  // O_NONBLOCK keeps the open itself from waiting on a FIFO without a writer. It is cleared below,
  // once fstat has shown a regular file.
  const int fd = standardInput ? STDIN_FILENO
                               : open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (!standardInput && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                         fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
    close(fd);
    why = name + ": not a regular file";
    return false;
  }
  const TableBounds bounds = CatalogueBounds(forSpreadsheet);
  FileBytes file(fd);
  if (file.Start(ZipMagic.size()) == ZipMagic) {
    table = FromZip(file, bounds);
  } else {
    table = FromText(file, bounds, form);
  }
  if (!standardInput) close(fd);
  // With a line number set the call still returns true, so the caller must look at table.problem
  // as well.
  if (!table.problem.empty() && table.problemLine == 0) {
    why = name + ": " + table.problem;
    return false;
  }
  // Applies to the fields of all three kinds of file, and also to rows read before a problem with
  // a line number.
  if (forSpreadsheet)
    for (CsvRecord& record : table.records)
      for (CsvField& field : record) field.text = UnquotedFromSpreadsheet(field.text);
  return true;
}
