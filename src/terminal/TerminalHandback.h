#pragma once
// The one way the terminal is handed back in the modes it had: mouse
// reporting off first, then the terminal modes, the normal screen and the
// cursor. It is reached from the backend's end, before a stop, and from a
// fatal signal, where only write() and tcsetattr() may run; so everything
// it sends is prepared when the terminal is taken.

#include <termios.h>

#include <string>
#include <string_view>

struct HandBackStrings {
  std::string mouseOff;     // sent first
  std::string leaveScreen;  // attributes off, the normal screen
  std::string modesBack;    // keypad, pastes, the meta key, cursor shape and visibility
};

// The terminal is taken: found is the terminal's modes as it was found.
void ArmHandBack(const termios& found, HandBackStrings strings);
// The terminal is taken again after a stop.
void RearmHandBack();

// Hands the terminal back once until it is taken again.
void HandBackTerminal();
// The same from a signal handler: async-signal-safe.
void HandBackInSignal();

// Writes all the bytes to the terminal, retrying after interruptions;
// async-signal-safe.
void WriteToTerminal(std::string_view bytes);
