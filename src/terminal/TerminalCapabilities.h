#pragma once
// What one terminal type can do, as its terminfo entry says: the strings
// that move the cursor, set colours and attributes, switch the line-drawing
// set, shape the cursor and take and leave the screen. Plain data, so that
// the cell writer runs without a terminal; the entry is read once, when
// the terminal is taken.

#include <array>
#include <functional>
#include <string>

#include "screen/Spot.h"

struct TerminalCapabilities {
  // Attributes: no colour by the user's wish (NO_COLOR), though the
  // terminal may have them; the attributes are chosen for readability.
  enum class Colours { Sixteen, EightAndBold, None, Attributes };

  // A string with parameters, expanded: empty where the type has none.
  using Parameterised = std::function<std::string(int)>;
  using Positioned = std::function<std::string(ZeroBasedSpot)>;

  Colours colours = Colours::None;
  bool autoMargins = false;       // am: writing the last column moves on
  bool lateWrap = false;          // xenl: ... only with the next character
  bool backgroundErase = false;   // bce: erasing paints the background colour
  bool moveInAttributes = false;  // msgr: moves keep bold and reverse safe

  // Cursor moves, from 0: the position, one step each way, n steps.
  Positioned position;
  std::string up, down, left, right, carriageReturn, home;
  Parameterised upBy, downBy, leftBy, rightBy, toColumn, toRow;

  // Erasing, in the background colour where backgroundErase.
  std::string clear, eraseLineEnd;
  Parameterised eraseChars;

  // The last cell of a terminal that scrolls when it is written.
  std::string insertOne, insertOn, insertOff;

  // Attributes: sgr0 turns all off, the line-drawing set too where it
  // holds acsOff. Colours are the terminal's own numbers.
  std::string normal, bold, reverse, underline;
  std::array<std::string, 16> foreground;
  std::array<std::string, 8> background;

  // The line-drawing set: acsc pairs of the VT100 name and the terminal's
  // character, switched on and off, enabled when the terminal is taken.
  std::string lineDrawing, acsOn, acsOff, acsEnable;

  // The cursor: hidden, normal, very visible; steady underline and block
  // shapes and the terminal's own shape (empty where it has none).
  std::string cursorHidden, cursorNormal, cursorVisible;
  std::string underlineShape, blockShape, shapeReset;

  std::string enterScreen, leaveScreen, beep;
  // The size the entry gives, for a terminal that does not tell its own.
  int rows = 0, cols = 0;
};

// Reads the entry of the terminal type that TERM names, for the terminal
// on fd; false where there is none. It stays set up until released.
bool SetUpTerminfo(int fd);
void ReleaseTerminfo();

// The entry of the terminal set up.
TerminalCapabilities CurrentCapabilities();
// The same without its colour strings, for a user who wants none
// (NO_COLOR): only its attributes tell cells apart.
TerminalCapabilities WithoutColours(TerminalCapabilities caps);
// The entry of a terminal type by name, read aside from the terminal set
// up; false where terminfo has none.
bool CapabilitiesOf(const char* type, TerminalCapabilities& caps);

// A string capability of the terminal set up, empty where it has none.
std::string Capability(const char* name);
