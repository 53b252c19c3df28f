#pragma once
// Key scripts, the text form of input that tests, benchmarks and the fuzzer
// type: "a<Enter><F1><A-d><Down><LeftButton>".

#include <optional>
#include <string_view>
#include <vector>

#include "screen/InputEvent.h"

// Parses a key script. Plain characters stand for themselves, and a
// character beyond ASCII, in UTF-8, for that character typed; names in
// angle brackets: <Enter> <Esc> <Tab> <BS> <lt> <F1>..<F12> <Home> <End>
// <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Ins> <Del> <S-Tab> <A-x>
// (Alt+letter) <C-x> (Ctrl+letter) <LeftButton> <RightButton>
// <MouseUp> <MouseDown> <MouseLeft> <MouseRight> (the pointer moved one
// cell) <Break> and <#N> (the character byte N); the characters between
// <Paste> and </Paste> come as a paste. Returns nullopt on a name it does
// not know.
std::optional<std::vector<InputEvent>> ParseKeys(std::string_view script);
