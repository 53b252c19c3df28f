#pragma once
// The terminal's keys and mouse as the keys of a PC keyboard: the bytes of
// a source, decoded as the terminal type and the locale say.

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/InputEvent.h"
#include "terminal/TerminalByteSource.h"
#include "terminal/TerminalDecoder.h"

class TerminalKeys {
 public:
  TerminalKeys(ByteSource& source, TerminalDecoder decoder)
      : source_(source), decoder_(std::move(decoder)) {}

  // The next key or mouse action among the bytes that have arrived.
  std::optional<InputEvent> Next(std::int64_t nowMs);
  // How long a wait for more bytes may last before bytes held are
  // settled by time; -1 for no limit.
  int WaitLimitMs(std::int64_t nowMs) const;
  bool Ended() const { return source_.Ended(); }

 private:
  ByteSource& source_;
  TerminalDecoder decoder_;
};

// From the terminal type set up with terminfo: its key strings.
std::vector<KeyString> TerminfoKeys();
// How the locale now in force reads bytes.
Charset LocaleCharset();
