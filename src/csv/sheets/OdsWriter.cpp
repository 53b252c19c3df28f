/*
 * Writes a sheet as the parts of an OpenDocument package and zips them. Content holds the column
 * styles and the rows, Settings the frozen header row, and Manifest lists the parts with their
 * types. The parts refer to each other by name: the rows and columns use the styles defined ahead
 * of them, and the settings find the table by its SheetName.
 */
#include "csv/sheets/OdsWriter.h"

#include <cstdio>

#include "csv/XmlText.h"
#include "csv/sheets/ZipWriter.h"

namespace {

// Stands both in the mimetype part and in the manifest's entry for the whole package, which must
// agree. ReadTableFile's ODS check compares the part with this text exactly, so no line end may
// follow it.
constexpr const char* MimeType = "application/vnd.oasis.opendocument.spreadsheet";
// Used by Content and Settings alike; with two different names the frozen row would belong to no
// table.
constexpr const char* SheetName = "Movies";

// Shared by the root elements of content.xml and settings.xml. It begins with a blank, as it is
// put straight after the element's name.
constexpr const char* Namespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " xmlns:ooo=\"http://openoffice.org/2004/office\""
    " office:version=\"1.2\"";

// A cell's text as its paragraph. A spreadsheet collapses runs of blanks
// and drops leading ones, so every blank is written as a space element.
// (A catalogue text has no line end: byte 10 is a glyph.)
std::string Paragraph(std::string_view text) {
  std::string xml = "<text:p>";
  for (std::size_t at = 0;;) {
    // Each round writes the text up to the next blank, then one space element, so "a  b" gives a,
    // two space elements and b. In the last round blank is npos, and the length passed to substr
    // still covers all that is left. A text that ends in a blank leaves an empty rest, which is
    // valid.
    const std::size_t blank = text.find(' ', at);
    xml += XmlEscaped(text.substr(at, blank - at));
    if (blank == std::string_view::npos) break;
    xml += "<text:s/>";
    at = blank + 1;
  }
  return xml + "</text:p>";
}

// One style a column, named co0, co1 and so on; Content refers to them by the same numbers. A
// longest text of 9 characters gives 0.22 * 10 = 2.20cm, one character being spare.
std::string ColumnStyles(const Sheet& sheet) {
  std::string xml;
  for (std::size_t c = 0; c < sheet.lengths.size(); ++c) {
    char width[32];
    // A character of the default font is about 0.22 cm wide.
    std::snprintf(width, sizeof width, "%.2fcm", 0.22 * static_cast<double>(sheet.lengths[c] + 1));
    xml += "<style:style style:name=\"co" + std::to_string(c) +
           "\" style:family=\"table-column\"><style:table-column-properties"
           " style:column-width=\"" +
           width + "\"/></style:style>";
  }
  return xml;
}

// The styles come before the body that uses them. The data style "astext" shows content as text,
// and both cell styles build on it, so a title such as 1917 is not treated as a number.
std::string Content(const Sheet& sheet) {
  std::string xml =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content") +
      Namespaces +
      "><office:automatic-styles>"
      "<number:text-style style:name=\"astext\"><number:text-content/></number:text-style>"
      "<style:style style:name=\"text\" style:family=\"table-cell\""
      " style:data-style-name=\"astext\"/>"
      "<style:style style:name=\"heading\" style:family=\"table-cell\""
      " style:data-style-name=\"astext\"><style:text-properties"
      " fo:font-weight=\"bold\"/></style:style>" +
      ColumnStyles(sheet) +
      "</office:automatic-styles><office:body><office:spreadsheet>"
      "<table:table table:name=\"" +
      SheetName + "\">";
  // The default cell style covers cells with no entry of their own, so what is typed below the
  // last row is text as well.
  for (std::size_t c = 0; c < sheet.lengths.size(); ++c)
    xml += "<table:table-column table:style-name=\"co" + std::to_string(c) +
           R"(" table:default-cell-style-name="text"/>)";
  // Row 0 is the header row that CatalogueSheet puts first, and the only one in the heading style.
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    xml += "<table:table-row>";
    for (const std::string& cell : sheet.rows[r]) {
      xml += std::string("<table:table-cell table:style-name=\"") + (r == 0 ? "heading" : "text") +
             "\"";
      // An empty cell is still written, without a type or a paragraph, because a cell's place in
      // the row is what sets its column.
      xml += cell.empty()
                 ? "/>"
                 : " office:value-type=\"string\">" + Paragraph(cell) + "</table:table-cell>";
    }
    xml += "</table:table-row>";
  }
  return xml + "</table:table></office:spreadsheet></office:body></office:document-content>\n";
}

// The view a spreadsheet opens with: the header row frozen above the rest.
std::string Settings() {
  // Puts its arguments in unescaped, so they must be plain text without XML's special characters.
  auto item = [](const char* name, const char* type, const char* value) {
    return std::string("<config:config-item config:name=\"") + name + "\" config:type=\"" + type +
           "\">" + value + "</config:config-item>";
  };
  // The split comes after one row, the header, and the lower pane starts at row 1, counted from 0.
  // With more header rows both numbers would have to change.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-settings") +
         Namespaces +
         "><office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
         "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>" +
         item("ViewId", "string", "view1") +
         "<config:config-item-map-named config:name=\"Tables\">"
         "<config:config-item-map-entry config:name=\"" +
         SheetName + "\">" + item("VerticalSplitMode", "short", "2") +
         item("VerticalSplitPosition", "int", "1") + item("ActiveSplitRange", "short", "2") +
         item("PositionTop", "int", "0") + item("PositionBottom", "int", "1") +
         "</config:config-item-map-entry></config:config-item-map-named>"
         "</config:config-item-map-entry></config:config-item-map-indexed>"
         "</config:config-item-set></office:settings></office:document-settings>\n";
}

// A part added to OdsDocument needs an entry here too. The mimetype part and the manifest itself
// are not listed.
std::string Manifest() {
  auto entry = [](const char* path, const char* type) {
    return std::string("<manifest:file-entry manifest:full-path=\"") + path +
           "\" manifest:media-type=\"" + type + "\"/>";
  };
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest"
             " xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
             " manifest:version=\"1.2\">"
             "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
             " manifest:media-type=\"") +
         MimeType + "\"/>" + entry("content.xml", "text/xml") + entry("settings.xml", "text/xml") +
         "</manifest:manifest>\n";
}

}  // namespace

std::string OdsDocument(const Sheet& sheet) {
  ZipWriter zip;
  // OpenDocument wants this part first and uncompressed, so that the type can be read at a fixed
  // place near the start of the file. Keep it ahead of the others.
  zip.Add("mimetype", MimeType, true);
  zip.Add("content.xml", Content(sheet));
  zip.Add("settings.xml", Settings());
  zip.Add("META-INF/manifest.xml", Manifest());
  return zip.Bytes();
}
