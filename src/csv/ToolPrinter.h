#pragma once
// The program's printer for a report of the companion tool, by the same
// setting and rules: Settings::printer, else LPT1 in the current folder.

#include <string>
#include <string_view>

// Writes the whole report and ends it; a printer fault is RunTimeError
// with the program's number, naming the printer and the reason.
void PrintReport(std::string_view bytes, const std::string& printer);
