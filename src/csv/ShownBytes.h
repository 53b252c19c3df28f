#pragma once
// Bytes of a file quoted in a message: what a terminal would take for a
// control (a NUL, an escape, a byte that is no UTF-8) is shown as \xNN,
// never written raw.

#include <string>
#include <string_view>

std::string ShownBytes(std::string_view bytes);
