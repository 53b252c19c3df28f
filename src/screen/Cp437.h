#pragma once
// Code page 437: the glyph of every byte a cell can hold, as Unicode, and
// back. Control bytes have glyphs too (1 is a smiling face, 127 a house),
// so no text ever acts as a control code; byte 0 shows as a blank.

#include <cstdint>
#include <optional>

char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is this character; nullopt when the code page has
// none. A blank is byte 32, never 0.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// The byte a character typed as such is stored as; nullopt when the code
// page lacks it, or has it only as the glyph of a control byte (☺, ⌂),
// which would act as that control key.
std::optional<std::uint8_t> TypedCharacterByte(char32_t ch);
