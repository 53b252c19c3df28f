#pragma once
// A string capability of the terminal type, empty where it has none.

#include <curses.h>

#include <string>

inline std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) ? value : "";
}
