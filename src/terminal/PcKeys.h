#pragma once
// The decoder's second stage: a terminal's key as the key of a PC
// keyboard, by one table of scan codes for each key with Shift, Control
// and Alt; nothing where a PC has no code for it.

#include <optional>

#include "screen/InputEvent.h"
#include "terminal/TerminalKey.h"

std::optional<InputEvent> PcKey(const TerminalKey& key);
