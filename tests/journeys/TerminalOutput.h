#pragma once
// What a program wrote to its terminal, checked for control bytes that no
// terminal library would send: everything but the escape sequences that
// move the cursor and set modes, colours and character sets, and the few
// C0 controls they use, must be text the terminal shows.

#include <string>
#include <string_view>

// The first control byte that is not part of such a sequence, or a byte
// that is no character of the locale's encoding (UTF-8, else ASCII), with
// its place and the bytes around it; empty when there is none.
std::string ForeignControl(std::string_view output, bool utf8);

// The first character that does not take exactly one column in the
// locale of that name (a cell is one column), or a byte sequence it cannot
// read, with its place; empty when there is none. Escape sequences are
// skipped. The locale is the process's for a moment.
std::string NotOneColumn(std::string_view output, const char* locale);
