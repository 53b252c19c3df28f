/*
 * Builds one line from a run-time error: its place, the meaning of its number when the table has
 * one, and the number itself.
 */
#include "csv/FileErrors.h"

namespace {

struct Meaning {
  int number;
  const char* words;
};

// The numbers PosixFile and the allocation give, by what they stand for.
constexpr Meaning Meanings[] = {
    {2, "no such file or folder"},        {3, "no such folder"},
    {4, "too many open files"},           {5, "access denied"},
    {100, "the file is too short"},       {101, "the disk is full"},
    {150, "the disk is write-protected"}, {162, "the device failed"},
    {203, "not enough memory"},
};

}  // namespace

std::string Describe(const RunTimeError& e) {
  std::string text = e.place();
  // A number outside the table adds no words, so 7 gives just the place and "(error 7)".
  for (const Meaning& m : Meanings)
    if (m.number == e.number()) text += std::string(": ") + m.words;
  return text + " (error " + std::to_string(e.number()) + ")";
}
