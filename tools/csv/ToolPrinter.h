#pragma once
// The program's printer for a report of the companion tool: the file or
// device named by CASSADEX_PRINTER, else LPT1 in the current folder.

#include <string_view>

// Appends the report, creating the file at need; a failure is the
// program's printer fault (RunTimeError 159 for a full disk, else 160).
void PrintReport(std::string_view bytes);
