#pragma once
// One CSV record after RFC 4180, ended by CRLF.

#include <string>
#include <vector>

// A field is quoted, its quotes doubled, only when it holds a comma, a
// quote or a line end.
std::string CsvLine(const std::vector<std::string>& fields);
