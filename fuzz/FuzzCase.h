#pragma once
// One input of the fuzzer: the catalogue files a run starts from and the
// keys it gets. Every string of bytes reads as a case, so that a mutation
// of any byte still means something:
//
//   byte 0    flags: 1 vcr.dat present, 2 nmbvcr.dat present, 4 no vcr.hlp;
//             bits 4-5 how vcr.dat goes on after its prefix (RecordsFill)
//   byte 1    the length of nmbvcr.dat in its low two bits, then its bytes
//   2 bytes   the length of the prefix of vcr.dat, least significant first
//             (cut to what is left), then the prefix
//   the rest  the keys, one a byte: 0 then s is the extended key with scan
//             code s; 255 then m is, by m, 0 the left button, 1 the right
//             button, 2..5 the pointer moved up, down, left, right, 6 one
//             second with no key, 7 Ctrl-Break, 9 and 10 the next byte
//             as a character typed, alone or in a paste, any other the
//             byte 255; every other byte is the plain key of that byte.
//
// Missing bytes read as 0, so a short input is a case without files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/InputEvent.h"

// vcr.dat whole is 377,500 bytes; the input gives only its start.
enum class RecordsFill : std::uint8_t {
  Zeros,       // the prefix, then zeros to the full size
  Repeat,      // the prefix again and again to the full size
  Short,       // the prefix alone
  LongerTail,  // the prefix and zeros to the full size, then the prefix again
};

struct ScriptKey {
  InputEvent event;
  std::int64_t atMs;  // it does not arrive before this time
  bool operator==(const ScriptKey&) const = default;
};

struct FuzzCase {
  bool hasRecords = false;
  bool hasCount = false;
  bool hasHelp = true;
  RecordsFill fill = RecordsFill::Zeros;
  std::string count;  // the whole of nmbvcr.dat, at most 3 bytes
  std::string recordsPrefix;
  std::vector<ScriptKey> keys;
  bool operator==(const FuzzCase&) const = default;
};

FuzzCase DecodeCase(const std::uint8_t* data, std::size_t size);
// The bytes that decode to the case. Throws std::invalid_argument for what
// the framing cannot hold: a longer count file or prefix, a pointer moved
// by more than one cell, a time that is no whole second.
std::string EncodeCase(const FuzzCase& c);

// The files as the case puts them, nullopt for one it leaves out.
struct CaseFiles {
  std::optional<std::string> records, count;
  bool help = true;
};
CaseFiles FilesOf(const FuzzCase& c);

// nmbvcr.dat holding a count.
std::string CountFile(std::int16_t count);
