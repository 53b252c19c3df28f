#pragma once
// Text put into XML: the five characters that mean markup, escaped.

#include <string>
#include <string_view>

std::string XmlEscaped(std::string_view text);
