#pragma once
// The program's printer for a report of the companion tool, by the same
// setting and rules: Settings::printer, else LPT1 in the current folder,
// in the character set of Settings::printerCharset.

#include <string>
#include <string_view>

#include "base/Settings.h"

// Writes the whole report and ends it; a printer fault is RunTimeError
// with the program's number, naming the printer and the reason.
void PrintReport(std::string_view bytes, const Settings& settings);
