#pragma once
// One XML part of a zip archive read as a stream of events by expat, with
// names as "namespace local" so that no prefix is taken on trust.

#include <string>
#include <string_view>

#include "csv/sheets/ZipReader.h"

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  // attributes: name, value, name, value, ..., nullptr.
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
  // Once true, the parse stops.
  virtual bool Done() const = 0;
};

// What went wrong, empty when nothing did.
std::string ReadXmlPart(const ZipReader& zip, const char* part, XmlEvents& events);

// Whether name is local in the namespace space ("urn:... " with its blank).
bool Is(std::string_view name, std::string_view space, std::string_view local);
std::string In(std::string_view space, std::string_view local);

// The value of the attribute called name ("namespace local"); empty when
// there is none.
std::string Value(const char** attributes, std::string_view name);
