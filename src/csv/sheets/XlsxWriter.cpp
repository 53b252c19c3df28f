/*
 * Writes a sheet with libxlsxwriter into a scratch file and returns that file's bytes. Column
 * formats are set first, then the cells row by row until one fails. The workbook is closed before
 * either result is checked, because closing both writes the file and frees the book.
 */
#include "csv/sheets/XlsxWriter.h"

#include <xlsxwriter.h>

#include <stdexcept>

#include "csv/sheets/ScratchFile.h"

namespace {

void Check(lxw_error result, const char* doing) {
  if (result != LXW_NO_ERROR)
    throw std::runtime_error(std::string(doing) + ": " + lxw_strerror(result));
}

// A sheet reads _x0041_ as the character it names, so the underscore
// that would begin such a name is written as one: _x005F_.
std::string Escaped(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Only a full escape is changed: "_x0041_" becomes "_x005F_x0041_", which reads back as
    // "_x0041_", while "_x41_" stays as it is.
    const bool names =
        text[at] == '_' && at + 6 < text.size() && text[at + 1] == 'x' && text[at + 6] == '_' &&
        text.substr(at + 2, 4).find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    out += names ? "_x005F_" : text.substr(at, 1);
  }
  return out;
}

}  // namespace

std::string XlsxWorkbook(const Sheet& sheet, const std::string& scratchFolder) {
  const ScratchFile file(scratchFolder);
  lxw_workbook* book = workbook_new(file.path().c_str());
  if (!book) throw std::runtime_error("making an XLSX workbook failed");
  lxw_worksheet* page = workbook_add_worksheet(book, "Movies");
  lxw_format* text = workbook_add_format(book);
  // "@" is the text format, so an entry such as 007 typed into a cell later keeps its zeros.
  format_set_num_format(text, "@");
  lxw_format* heading = workbook_add_format(book);
  format_set_num_format(heading, "@");
  format_set_bold(heading);

  // The format given to a column applies to its cells that are not written here.
  for (std::size_t c = 0; c < sheet.lengths.size(); ++c)
    worksheet_set_column(page, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(sheet.lengths[c]) + 1, text);
  worksheet_freeze_panes(page, 1, 0);
  lxw_error wrote = LXW_NO_ERROR;
  for (std::size_t r = 0; r < sheet.rows.size() && wrote == LXW_NO_ERROR; ++r)
    for (std::size_t c = 0; c < sheet.rows[r].size() && wrote == LXW_NO_ERROR; ++c)
      wrote = worksheet_write_string(page, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                     Escaped(sheet.rows[r][c]).c_str(), r == 0 ? heading : text);
  // Check throws, so the close comes first even after a failed cell; otherwise the book would
  // never be freed.
  const lxw_error closed = workbook_close(book);
  Check(wrote, "writing a cell of the XLSX workbook");
  Check(closed, "writing the XLSX workbook");
  return file.Bytes();
}
