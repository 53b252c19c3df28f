/*
 * Joins a byte source to the decoder and gathers what the decoder must know beforehand: the type's
 * key strings from terminfo and the locale's reading of single bytes. A caller alternates Next,
 * until it gives nothing, with a wait of at most WaitLimitMs. TerminfoKeys needs a terminfo entry
 * set up, and LocaleCharset needs setlocale to have been called, since a program starts in the C
 * locale.
 */
#include "terminal/TerminalKeys.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "terminal/TerminalCapabilities.h"

namespace {

// The terminal type's keys, by capability. Not the keypad's corners and
// centre (ka1, kb2..): xterm names its application keypad's 7 as Home
// there, and the keypad gives what its keys show.
constexpr std::uint8_t Shift = Modifier::Shift, Ctrl = Modifier::Ctrl;
// clang-format off
constexpr struct {
  // Two capabilities may name one key, as khome and kfnd both do for Home; each adds its own
  // string.
  const char* capability;
  TerminalKey key;
} NamedKeys[] = {
    {"khome", TerminalKey::Named(KeyName::Home)},      {"kfnd", TerminalKey::Named(KeyName::Home)},
    {"kHOM", TerminalKey::Named(KeyName::Home, Shift)}, {"kcuu1", TerminalKey::Named(KeyName::Up)},
    {"kri", TerminalKey::Named(KeyName::Up, Shift)},   {"kpp", TerminalKey::Named(KeyName::PgUp)},
    {"kPRV", TerminalKey::Named(KeyName::PgUp, Shift)}, {"kcub1", TerminalKey::Named(KeyName::Left)},
    {"kLFT", TerminalKey::Named(KeyName::Left, Shift)}, {"kcuf1", TerminalKey::Named(KeyName::Right)},
    {"kRIT", TerminalKey::Named(KeyName::Right, Shift)}, {"kend", TerminalKey::Named(KeyName::End)},
    {"kslt", TerminalKey::Named(KeyName::End)},        {"kEND", TerminalKey::Named(KeyName::End, Shift)},
    {"kcud1", TerminalKey::Named(KeyName::Down)},      {"kind", TerminalKey::Named(KeyName::Down, Shift)},
    {"knp", TerminalKey::Named(KeyName::PgDn)},        {"kNXT", TerminalKey::Named(KeyName::PgDn, Shift)},
    {"kich1", TerminalKey::Named(KeyName::Ins)},       {"kIC", TerminalKey::Named(KeyName::Ins, Shift)},
    {"kdch1", TerminalKey::Named(KeyName::Del)},       {"kDC", TerminalKey::Named(KeyName::Del, Shift)},
    {"kcbt", TerminalKey::Named(KeyName::BackTab)},    {"kLFT5", TerminalKey::Named(KeyName::Left, Ctrl)},
    {"kRIT5", TerminalKey::Named(KeyName::Right, Ctrl)}, {"kEND5", TerminalKey::Named(KeyName::End, Ctrl)},
    {"kNXT5", TerminalKey::Named(KeyName::PgDn, Ctrl)}, {"kHOM5", TerminalKey::Named(KeyName::Home, Ctrl)},
    {"kPRV5", TerminalKey::Named(KeyName::PgUp, Ctrl)}, {"kent", TerminalKey::Control('\r')},
};
// clang-format on

}  // namespace

std::optional<InputEvent> TerminalKeys::Next(std::int64_t nowMs) {
  // With no new bytes Feed returns at once and leaves the time of the last byte alone, so a held
  // Esc still settles when Next is called later.
  decoder_.Feed(source_.ReadAvailable(), nowMs);
  return decoder_.Next(nowMs);
}

int TerminalKeys::WaitLimitMs(std::int64_t nowMs) const {
  const auto settle = decoder_.SettleAt();
  if (!settle) return -1;
  // A lone Esc that came at 1000 with a delay of 40 settles at 1040: at 1010 the wait is 30, and
  // from 1040 on it is 0.
  return *settle > nowMs ? static_cast<int>(*settle - nowMs) : 0;
}

std::vector<KeyString> TerminfoKeys() {
  std::vector<KeyString> keys;
  const auto add = [&](const char* capability, TerminalKey key) {
    // A capability the type lacks adds nothing, so no key has an empty string.
    if (std::string bytes = Capability(capability); !bytes.empty())
      keys.push_back({std::move(bytes), key});
  };
  for (const auto& k : NamedKeys) add(k.capability, k.key);
  // F1..F12, then with Shift (F13..F24 to terminfo) and with Control
  // (F25..F36).
  constexpr std::uint8_t groups[3] = {0, Shift, Ctrl};
  // kf14 gives 13 % 12 + 1 = 2 and group 13 / 12 = 1, which is Shift with F2; kf36 gives F12 with
  // Control.
  for (int n = 1; n <= 36; ++n)
    add(("kf" + std::to_string(n)).c_str(),
        TerminalKey::Named(TerminalKey::Function((n - 1) % 12 + 1), groups[(n - 1) / 12]));
  return keys;
}

Charset LocaleCharset() {
  Charset charset;
  charset.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // In such an encoding single stays all 0, and the decoder turns each byte from 0x80 up into a
  // character of code 0.
  if (charset.utf8 || MB_CUR_MAX != 1) return charset;  // other multibyte encodings: ASCII only
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    // A fresh state for each byte, so that a failed conversion cannot affect the next.
    std::mbstate_t state{};
    wchar_t wide = 0;
    // Only a result of 1 is a whole character; a byte that is invalid or incomplete keeps its 0.
    if (std::mbrtowc(&wide, &byte, 1, &state) == 1) charset.single[b] = static_cast<char32_t>(wide);
  }
  return charset;
}
