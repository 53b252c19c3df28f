#pragma once
// The page without the elements of one name and what they hold, found by
// plain search: a regular expression over the page's script recurses once
// a character and runs out of stack.

#include <string>

inline std::string WithoutElements(std::string page, const std::string& name) {
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  for (std::size_t at; (at = page.find(open)) != std::string::npos;) {
    const std::size_t end = page.find(close, at);
    page.erase(at, end == std::string::npos ? std::string::npos : end + close.size() - at);
  }
  return page;
}
