#pragma once
// The key strings a terminal may send: the terminal type's own from
// terminfo merged with those terminals send whatever their type says
// (xterm in normal and application mode, VT220 and the Linux console,
// rxvt, konsole, VTE), read with one longest-prefix look-up; and the one
// scanner of a control sequence's parameters, so that a key sent with
// modifiers ("ESC [ 1 ; 5 D") is found as its plain string.

#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/TerminalKey.h"

class KeySequences {
 public:
  // The terminal type's strings win over the built-in ones.
  explicit KeySequences(std::vector<KeyString> terminalKeys);

  struct Match {
    const KeyString* longest = nullptr;  // the longest string the bytes begin with
    bool longerMayCome = false;          // the bytes begin a string not yet whole
  };
  Match Longest(std::string_view bytes) const;
  const TerminalKey* Exact(std::string_view bytes) const;

 private:
  std::vector<KeyString> table_;
};

// A control sequence: Esc, [ or O, parameter bytes, intermediate bytes
// and a final byte.
struct ControlSequence {
  enum class State : std::uint8_t {
    Unfinished,  // more bytes may finish it
    Broken,      // a byte that cannot be in it came: it ends before
    TooLong,     // no key is this long: the rest is dropped up to its final byte
    Whole,
  };
  State state = State::Unfinished;
  std::size_t length = 0;
  std::string_view parameters = {}, intermediates = {};
  char final = 0;
};

// A control sequence too long to be a key; the decoder drops it.
inline constexpr std::size_t LongestSequence = 64;

// The sequence at the start of bytes, which begin with Esc [ or Esc O.
ControlSequence ScanControlSequence(std::string_view bytes);
// The numbers of a parameter string "1;5", an empty one counting as 1;
// none when it holds anything but digits and semicolons.
std::vector<int> Numbers(std::string_view parameters);
// The modifiers of xterm's parameter (1 + Shift 1, Alt 2, Control 4, Meta 8).
std::uint8_t ModifiersOfParameter(int parameter);
