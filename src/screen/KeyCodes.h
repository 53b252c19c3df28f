#pragma once
// Every PC key code the program uses, by name. The key reader gives one
// byte: a plain key's character, 128 plus the scan code of an extended
// key, or a mouse action; the scan codes are those of the PC keyboard.

#include <cstdint>
#include <optional>

// Scan codes of the extended keys, as a PC keyboard sends them after a 0.
namespace Scan {
inline constexpr std::uint8_t ShiftTab = 15, F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73,
                              Left = 75, Centre = 76, Right = 77, End = 79, Down = 80, PgDn = 81,
                              Ins = 82, Del = 83, ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104,
                              CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
                              CtrlHome = 119, AltDigitRow = 120, CtrlPgUp = 132, F11 = 133,
                              F12 = 134, ShiftF11 = 135, CtrlF11 = 137, AltF11 = 139, CtrlUp = 141,
                              CtrlDown = 145, CtrlIns = 146, CtrlDel = 147;
// The first scan code of each row of letter keys (Q, A and Z).
inline constexpr std::uint8_t LetterRowQ = 16, LetterRowA = 30, LetterRowZ = 44;
}  // namespace Scan

// The codes the key reader gives.
namespace Key {
inline constexpr std::uint8_t CtrlA = 1, CtrlD = 4, CtrlF = 6, Backspace = 8, Tab = 9, Enter = 13,
                              CtrlS = 19, Esc = 27, Space = 32, FirstPrintable = 32,
                              LastPrintable = 126;
inline constexpr std::uint8_t MouseUp = 128, MouseDown = 129, MouseLeft = 130, MouseRight = 131,
                              RightButton = 132, LeftButton = 133;
inline constexpr std::uint8_t ShiftTab = 143, AltD = 160, F1 = 187, Home = 199, Up = 200,
                              PgUp = 201, Left = 203, Right = 205, End = 207, Down = 208,
                              PgDn = 209, Ins = 210, Del = 211;
}  // namespace Key

inline constexpr std::uint8_t KeyF1 = Key::F1;

// Which extended keys the reader gives a code for, and which: each scan
// range's code is the scan code plus its offset.
struct ScanRange {
  std::uint8_t first, last, offset;
};
inline constexpr ScanRange ScanCodeMap[] = {
    {15, 15, 128}, {16, 25, 128}, {30, 38, 128}, {44, 50, 128},  {59, 68, 128},
    {71, 73, 128}, {75, 75, 128}, {77, 77, 128}, {79, 127, 128}, {128, 140, 6},
};

// The code of an extended key; nullopt for one the reader skips.
constexpr std::optional<std::uint8_t> CodeOfScan(std::uint8_t scan) {
  for (const ScanRange& r : ScanCodeMap)
    if (scan >= r.first && scan <= r.last) return static_cast<std::uint8_t>(scan + r.offset);
  return std::nullopt;
}
