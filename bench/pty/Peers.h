#pragma once
// The same steps, as far as each has them, in other full-screen programs
// on the same pseudo-terminal: dialog's input box, nano and vim, each on a
// text of made-up movie names; a program not installed is left out.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct PeerFigures {
  std::string name;
  std::size_t start = 0;         // the first frame, terminal set-up included
  std::size_t typedLargest = 0;  // one character typed, the largest of 5
  std::size_t home = 0, end = 0;
  std::optional<std::size_t> helpOpen, helpClose, page;  // where the program has them
};

std::vector<PeerFigures> RunPeers(std::ostream& log);
