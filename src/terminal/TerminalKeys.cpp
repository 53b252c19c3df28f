#include "terminal/TerminalKeys.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "screen/KeyCodes.h"
#include "terminal/TerminalCapabilities.h"

namespace {

// The terminal type's keys, by capability; shifted keys give the plain
// key's scan code, as on a PC. Not the keypad's corners and centre (ka1,
// kb2..): xterm names its application keypad's 7 as Home there, and the
// keypad gives what its keys show.
constexpr struct {
  const char* capability;
  std::uint8_t scan;
} ExtendedKeys[] = {
    {"khome", Scan::Home},      {"kfnd", Scan::Home},      {"kHOM", Scan::Home},
    {"kcuu1", Scan::Up},        {"kri", Scan::Up},         {"kpp", Scan::PgUp},
    {"kPRV", Scan::PgUp},       {"kcub1", Scan::Left},     {"kLFT", Scan::Left},
    {"kcuf1", Scan::Right},     {"kRIT", Scan::Right},     {"kend", Scan::End},
    {"kslt", Scan::End},        {"kEND", Scan::End},       {"kcud1", Scan::Down},
    {"kind", Scan::Down},       {"knp", Scan::PgDn},       {"kNXT", Scan::PgDn},
    {"kich1", Scan::Ins},       {"kIC", Scan::Ins},        {"kdch1", Scan::Del},
    {"kDC", Scan::Del},         {"kcbt", Scan::ShiftTab},  {"kLFT5", Scan::CtrlLeft},
    {"kRIT5", Scan::CtrlRight}, {"kEND5", Scan::CtrlEnd},  {"kNXT5", Scan::CtrlPgDn},
    {"kHOM5", Scan::CtrlHome},  {"kPRV5", Scan::CtrlPgUp},
};

// F1..F12, then with Shift (F13..F24 to terminfo) and with Control
// (F25..F36).
std::uint8_t FunctionKeyScan(int n) {
  constexpr std::uint8_t first[3] = {Scan::F1, Scan::ShiftF1, Scan::CtrlF1};
  constexpr std::uint8_t eleventh[3] = {Scan::F11, Scan::ShiftF11, Scan::CtrlF11};
  const int group = (n - 1) / 12, key = (n - 1) % 12;
  return static_cast<std::uint8_t>(key < 10 ? first[group] + key : eleventh[group] + key - 10);
}

}  // namespace

std::optional<InputEvent> TerminalKeys::Next(std::int64_t nowMs) {
  decoder_.Feed(source_.ReadAvailable(), nowMs);
  return decoder_.Next(nowMs);
}

int TerminalKeys::WaitLimitMs(std::int64_t nowMs) const {
  const auto settle = decoder_.SettleAt();
  if (!settle) return -1;
  return *settle > nowMs ? static_cast<int>(*settle - nowMs) : 0;
}

std::vector<KeyString> TerminfoKeys() {
  std::vector<KeyString> keys;
  const auto add = [&](const char* capability, InputEvent event) {
    if (std::string bytes = Capability(capability); !bytes.empty())
      keys.push_back({std::move(bytes), event});
  };
  for (const auto& k : ExtendedKeys)
    if (CodeOfScan(k.scan)) add(k.capability, InputEvent::Extended(k.scan));
  for (int n = 1; n <= 36; ++n)
    add(("kf" + std::to_string(n)).c_str(), InputEvent::Extended(FunctionKeyScan(n)));
  add("kent", InputEvent::Char(Key::Enter));
  return keys;
}

Charset LocaleCharset() {
  Charset charset;
  charset.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (charset.utf8 || MB_CUR_MAX != 1) return charset;  // other multibyte encodings: ASCII only
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t wide = 0;
    if (std::mbrtowc(&wide, &byte, 1, &state) == 1) charset.single[b] = static_cast<char32_t>(wide);
  }
  return charset;
}
