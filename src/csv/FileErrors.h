#pragma once
// A failed file operation of the catalogue code, told in words.

#include <string>

#include "base/RunTimeError.h"

// "reading data/vcr.dat: the file is too short (error 100)"
std::string Describe(const RunTimeError& e);
