/*
 * Feeds one part of a zip archive to expat piece by piece and passes the elements and text on to
 * an XmlEvents. After each event Done() is asked, and a true answer stops the parser, which in
 * turn ends the unpacking. A stop asked for in this way is a success, while a DOCTYPE, malformed
 * XML or a zip error comes back as a message.
 */
#include "csv/sheets/XmlPart.h"

#include <expat.h>

#include <memory>

namespace {

// No part of either format declares a DOCTYPE, so none is parsed: its
// entities could make a small file expand without bound.
struct Refusal {
  XmlEvents& events;
  bool doctype = false;
};

// Each handler is handed the parser, so that it can stop it at once.
Refusal& RefusalOf(void* parser) {
  // XML_UseParserAsHandlerArg makes the parser the handlers' argument, so the user data has to be
  // fetched from it.
  return *static_cast<Refusal*>(XML_GetUserData(static_cast<XML_Parser>(parser)));
}

XmlEvents& Of(void* parser) { return RefusalOf(parser).events; }

void StopWhenDone(void* parser) {
  // XML_FALSE makes the stop final: XML_Parse then returns an error, which fed tells apart from a
  // real one by asking Done().
  if (Of(parser).Done()) XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

struct ParserFree {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

bool Is(std::string_view name, std::string_view space, std::string_view local) {
  // The sizes must add up, so the namespace and the local name meet without a gap or an overlap.
  return name.size() == space.size() + local.size() && name.starts_with(space) &&
         name.ends_with(local);
}

std::string In(std::string_view space, std::string_view local) {
  return std::string(space) + std::string(local);
}

std::string Value(const char** attributes, std::string_view name) {
  for (const char** a = attributes; *a; a += 2)
    if (name == a[0]) return a[1];
  return {};
}

std::string ReadXmlPart(const ZipReader& zip, const char* part, XmlEvents& events) {
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS("UTF-8", ' '));
  if (!parser) return "no memory for an XML parser";
  XML_Parser p = parser.get();
  // The parser keeps a pointer to this, so it must live until the last call of fed.
  Refusal refusal{events};
  XML_SetUserData(p, &refusal);
  XML_UseParserAsHandlerArg(p);
  XML_SetStartDoctypeDeclHandler(
      p, [](void* handed, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        RefusalOf(handed).doctype = true;
        XML_StopParser(static_cast<XML_Parser>(handed), XML_FALSE);
      });
  XML_SetElementHandler(
      p,
      [](void* handed, const XML_Char* name, const XML_Char** attributes) {
        Of(handed).Start(name, attributes);
        StopWhenDone(handed);
      },
      [](void* handed, const XML_Char* name) {
        Of(handed).End(name);
        StopWhenDone(handed);
      });
  XML_SetCharacterDataHandler(p, [](void* handed, const XML_Char* text, int length) {
    Of(handed).Text({text, static_cast<std::size_t>(length)});
    StopWhenDone(handed);
  });
  std::string problem;
  auto fed = [&](std::string_view bytes, bool last) {
    if (XML_Parse(p, bytes.data(), static_cast<int>(bytes.size()), last) != XML_STATUS_ERROR)
      return !events.Done();
    // Stopping for a DOCTYPE also ends in an error from expat, so this is tested first to give the
    // reason and not just "aborted".
    if (refusal.doctype)
      problem = std::string(part) + ", line " + std::to_string(XML_GetCurrentLineNumber(p)) +
                ": declares a DOCTYPE, which no spreadsheet has; it is not read";
    else if (!events.Done())
      problem = std::string(part) + ", line " + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
                XML_ErrorString(XML_GetErrorCode(p));
    return false;
  };
  std::string read = zip.Read(part, [&](std::string_view bytes) { return fed(bytes, false); });
  if (!read.empty()) return read;
  // The empty last piece tells expat that the input is over, which is how a part cut off in
  // mid-element is found. A parser already stopped must not be fed again.
  if (problem.empty() && !events.Done()) fed({}, true);
  return problem;
}
