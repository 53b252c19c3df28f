/*
 * Turns a key script into input events in one pass from left to right. Plain and UTF-8 characters
 * become typed characters, while a name in angle brackets is looked up among the fixed keys, then
 * the mouse steps, then the Alt, Ctrl and number forms. The paste marks yield no event and only
 * switch how the following characters are marked. Anything unreadable rejects the whole script, so
 * a caller gets no partial list.
 */
#include "support/KeyScript.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "base/Utf8.h"
#include "screen/Cp437.h"

namespace {

struct NamedKey {
  std::string_view name;
  InputEvent event;
};

// Built on the first call and kept. F2 to F9 are reached by adding to the code of F1, which relies
// on those codes being consecutive.
const std::array<NamedKey, 31>& NamedKeys() {
  using E = InputEvent;
  // clang-format off
  static const std::array<NamedKey, 31> keys = {{
      {"Enter", E::Char(Key::Enter)},       {"Esc", E::Char(Key::Esc)},
      {"Tab", E::Char(Key::Tab)},           {"BS", E::Char(Key::Backspace)},
      {"lt", E::Char('<')},                 {"F1", E::Extended(Scan::F1)},
      {"F2", E::Extended(Scan::F1 + 1)},    {"F3", E::Extended(Scan::F1 + 2)},
      {"F4", E::Extended(Scan::F1 + 3)},    {"F5", E::Extended(Scan::F1 + 4)},
      {"F6", E::Extended(Scan::F1 + 5)},    {"F7", E::Extended(Scan::F1 + 6)},
      {"F8", E::Extended(Scan::F1 + 7)},    {"F9", E::Extended(Scan::F1 + 8)},
      {"F10", E::Extended(Scan::F10)},      {"F11", E::Extended(Scan::F11)},
      {"F12", E::Extended(Scan::F12)},      {"Home", E::Extended(Scan::Home)},
      {"End", E::Extended(Scan::End)},      {"Up", E::Extended(Scan::Up)},
      {"Down", E::Extended(Scan::Down)},    {"Left", E::Extended(Scan::Left)},
      {"Right", E::Extended(Scan::Right)},  {"PgUp", E::Extended(Scan::PgUp)},
      {"PgDn", E::Extended(Scan::PgDn)},    {"Ins", E::Extended(Scan::Ins)},
      {"Del", E::Extended(Scan::Del)},      {"S-Tab", E::Extended(Scan::ShiftTab)},
      {"LeftButton", E::Mouse(E::Kind::LeftButton)},
      {"RightButton", E::Mouse(E::Kind::RightButton)},
      {"Break", E::CtrlBreak()},
  }};
  // clang-format on
  return keys;
}

// Each step is columns, then rows, with rows growing downwards: MouseUp is {0, -1}.
constexpr std::pair<std::string_view, std::pair<int, int>> MouseSteps[] = {
    {"MouseUp", {0, -1}}, {"MouseDown", {0, 1}}, {"MouseLeft", {-1, 0}}, {"MouseRight", {1, 0}}};

}  // namespace

std::optional<std::vector<InputEvent>> ParseKeys(std::string_view script) {
  std::vector<InputEvent> events;
  bool pasting = false;
  std::size_t i = 0;
  while (i < script.size()) {
    if (static_cast<unsigned char>(script[i]) >= 0x80) {
      const Utf8Character c = DecodeUtf8(script.substr(i));
      if (c.length == 0 || !c.ch) return std::nullopt;
      // A character that has no byte of its own is still sent, as byte 0, rather than failing the
      // script.
      events.push_back(InputEvent::Typed(TypedCharacterByte(*c.ch).value_or(0), pasting));
      i += c.length;
      continue;
    }
    if (script[i] != '<') {
      const auto c = static_cast<std::uint8_t>(script[i++]);
      events.push_back(pasting ? InputEvent::Typed(c, true) : InputEvent::Char(c));
      continue;
    }
    const auto close = script.find('>', i);
    // An opening bracket without a closing one is an error; a literal one has to be written with
    // the name lt.
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;

    if (name == "Paste" || name == "/Paste") {
      // This affects characters alone: a named key between the marks comes as the same event as
      // outside them.
      pasting = name == "Paste";
      continue;
    }
    bool found = false;
    for (const auto& k : NamedKeys())
      if (k.name == name) {
        events.push_back(k.event);
        found = true;
        break;
      }
    for (const auto& [stepName, step] : MouseSteps)
      if (stepName == name) {
        events.push_back(InputEvent::Move(step.first, step.second));
        found = true;
      }
    if (found) continue;

    if (name.size() == 3 && name[1] == '-' && std::isalpha(static_cast<unsigned char>(name[2]))) {
      if (name[0] == 'A') {
        events.push_back(InputEvent::Extended(LetterScan(name[2])));
        continue;
      }
      if (name[0] == 'C') {
        // The control code is the capital's distance from '@': C-d gives 68 - 64 = 4, in either
        // case of the letter.
        events.push_back(InputEvent::Char(static_cast<std::uint8_t>(std::toupper(name[2]) - '@')));
        continue;
      }
    }
    if (name.size() > 1 && name[0] == '#') {
      int value = -1;
      const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), value);
      // The number has to use up the whole name and fit a byte, so #255 passes while #256, #12x
      // and #-1 are rejected.
      if (ec == std::errc() && end == name.data() + name.size() && value >= 0 && value <= 255) {
        events.push_back(InputEvent::Char(static_cast<std::uint8_t>(value)));
        continue;
      }
    }
    return std::nullopt;
  }
  return events;
}
