/*
 * Escapes byte by byte in one pass, so an added & is not escaped again; UTF-8 sequences pass
 * unchanged.
 */
#include "csv/XmlText.h"

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  return out;
}
