/*
 * Recognises the byte strings that keys send, by look-up in a table and by the general form of a
 * control sequence. The table is filled once, in the constructor, and the look-ups only read it.
 * The free functions keep no state and chain: the scanner cuts out the parameters, Numbers splits
 * them, and ModifiersOfParameter turns one number into modifier bits. So "\033[1;5D", which is not
 * among the built-in strings, scans to parameters "1;5" and final D, then to 1 and 5, and 5 gives
 * Control.
 */
#include "terminal/KeySequences.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

using K = TerminalKey;
using N = KeyName;
constexpr std::uint8_t Shift = Modifier::Shift, Ctrl = Modifier::Ctrl;

// clang-format off
const KeyString BuiltIn[] = {
    // Cursor keys, normal and application mode; rxvt's Shift and Control
    // with them in lower case.
    {"\033[A", K::Named(N::Up)},           {"\033[B", K::Named(N::Down)},
    {"\033[C", K::Named(N::Right)},        {"\033[D", K::Named(N::Left)},
    {"\033OA", K::Named(N::Up)},           {"\033OB", K::Named(N::Down)},
    {"\033OC", K::Named(N::Right)},        {"\033OD", K::Named(N::Left)},
    {"\033[a", K::Named(N::Up, Shift)},    {"\033[b", K::Named(N::Down, Shift)},
    {"\033[c", K::Named(N::Right, Shift)}, {"\033[d", K::Named(N::Left, Shift)},
    {"\033Oa", K::Named(N::Up, Ctrl)},     {"\033Ob", K::Named(N::Down, Ctrl)},
    {"\033Oc", K::Named(N::Right, Ctrl)},  {"\033Od", K::Named(N::Left, Ctrl)},
    {"\033[H", K::Named(N::Home)},         {"\033[F", K::Named(N::End)},
    {"\033OH", K::Named(N::Home)},         {"\033OF", K::Named(N::End)},
    {"\033[E", K::Named(N::Centre)},       {"\033OE", K::Named(N::Centre)},
    {"\033[G", K::Named(N::Centre)},       {"\033[Z", K::Named(N::BackTab)},
    // F1..F4 by letter, F1..F5 of the Linux console.
    {"\033OP", K::Named(N::F1)},           {"\033OQ", K::Named(N::F2)},
    {"\033OR", K::Named(N::F3)},           {"\033OS", K::Named(N::F4)},
    {"\033[P", K::Named(N::F1)},           {"\033[Q", K::Named(N::F2)},
    {"\033[R", K::Named(N::F3)},           {"\033[S", K::Named(N::F4)},
    {"\033[[A", K::Named(N::F1)},          {"\033[[B", K::Named(N::F2)},
    {"\033[[C", K::Named(N::F3)},          {"\033[[D", K::Named(N::F4)},
    {"\033[[E", K::Named(N::F5)},
    // The numbered keys of VT220, rxvt and the Linux console.
    {"\033[1~", K::Named(N::Home)},        {"\033[7~", K::Named(N::Home)},
    {"\033[2~", K::Named(N::Ins)},         {"\033[3~", K::Named(N::Del)},
    {"\033[4~", K::Named(N::End)},         {"\033[8~", K::Named(N::End)},
    {"\033[5~", K::Named(N::PgUp)},        {"\033[6~", K::Named(N::PgDn)},
    {"\033[11~", K::Named(N::F1)},         {"\033[12~", K::Named(N::F2)},
    {"\033[13~", K::Named(N::F3)},         {"\033[14~", K::Named(N::F4)},
    {"\033[15~", K::Named(N::F5)},         {"\033[17~", K::Named(N::F6)},
    {"\033[18~", K::Named(N::F7)},         {"\033[19~", K::Named(N::F8)},
    {"\033[20~", K::Named(N::F9)},         {"\033[21~", K::Named(N::F10)},
    {"\033[23~", K::Named(N::F11)},        {"\033[24~", K::Named(N::F12)},
    // The keypad in application mode gives what its keys show.
    {"\033OM", K::Control('\r')},          {"\033OX", K::Character('=')},
    {"\033Oj", K::Character('*')},         {"\033Ok", K::Character('+')},
    {"\033Ol", K::Character(',')},         {"\033Om", K::Character('-')},
    {"\033On", K::Character('.')},         {"\033Oo", K::Character('/')},
    {"\033Op", K::Character('0')},         {"\033Oq", K::Character('1')},
    {"\033Or", K::Character('2')},         {"\033Os", K::Character('3')},
    {"\033Ot", K::Character('4')},         {"\033Ou", K::Character('5')},
    {"\033Ov", K::Character('6')},         {"\033Ow", K::Character('7')},
    {"\033Ox", K::Character('8')},         {"\033Oy", K::Character('9')},
};
// clang-format on

bool InRange(char c, int low, int high) {
  // Bytes from 0x80 up count as 128 to 255, outside each range the scanner asks for, so they end a
  // sequence as broken.
  const auto u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

}  // namespace

KeySequences::KeySequences(std::vector<KeyString> terminalKeys) {
  // Strings of one byte, or without a leading Esc, are left out; a lone Esc in the table would
  // match the start of every sequence. Exact looks at the table as filled so far, so the first of
  // two equal strings wins.
  for (KeyString& k : terminalKeys)
    if (k.bytes.size() >= 2 && k.bytes[0] == '\033' && !Exact(k.bytes))
      table_.push_back(std::move(k));
  // Must run after the loop above: a built-in string is added only where the terminal type has not
  // already given those bytes a meaning.
  for (const KeyString& k : BuiltIn)
    if (!Exact(k.bytes)) table_.push_back(k);
}

// The two results are independent: "\033[1" matches nothing yet, but "\033[1~" and "\033[11~" may
// still come. Empty input gives no match and longerMayCome set. The pointer returned leads into
// table_, so it must not outlive this object.
KeySequences::Match KeySequences::Longest(std::string_view bytes) const {
  Match m;
  for (const KeyString& k : table_) {
    if (bytes.starts_with(k.bytes)) {
      if (!m.longest || k.bytes.size() > m.longest->bytes.size()) m.longest = &k;
    } else if (std::string_view{k.bytes}.starts_with(bytes)) {
      // An equal string took the branch above, so this one is strictly longer than the bytes.
      m.longerMayCome = true;
    }
  }
  return m;
}

const TerminalKey* KeySequences::Exact(std::string_view bytes) const {
  const auto k = std::find_if(table_.begin(), table_.end(),
                              [&](const KeyString& s) { return s.bytes == bytes; });
  return k == table_.end() ? nullptr : &k->key;
}

// Reads b[1] unchecked, so at least two bytes are needed. The views in the result point into the
// caller's bytes. Intermediate bytes are taken only after Esc [, not after Esc O.
ControlSequence ScanControlSequence(std::string_view b) {
  using S = ControlSequence::State;
  const bool csi = b[1] == '[';
  std::size_t i = 2;
  while (i < b.size() && i < LongestSequence && InRange(b[i], 0x30, 0x3F)) ++i;
  const std::size_t parametersEnd = i;
  // rxvt ends Shift with a key by $ after its number, where $ is otherwise
  // an intermediate byte (as in a report "CSI ? 1 ; 2 $ y").
  const bool rxvtShift =
      csi && i < b.size() && b[i] == '$' && i > 2 &&
      b.substr(2, i - 2).find_first_not_of("0123456789") == std::string_view::npos;
  while (csi && !rxvtShift && i < b.size() && i < LongestSequence && InRange(b[i], 0x20, 0x2F)) ++i;
  // Tested before the end of input, so 64 bytes without a final byte are too long rather than
  // unfinished. Past both tests, b[i] exists.
  if (i >= LongestSequence) return {S::TooLong, i};
  if (i == b.size()) return {S::Unfinished, i};
  // The offending byte is not counted in the length, so it is left to be read afresh. The $ of
  // rxvt lies outside the final range and is let through here: "\033[3$" is whole, with length 4.
  if (!InRange(b[i], 0x40, 0x7E) && !rxvtShift) return {S::Broken, i};
  ControlSequence s{S::Whole, i + 1, b.substr(2, parametersEnd - 2),
                    b.substr(parametersEnd, i - parametersEnd), b[i]};
  // The Linux console's function keys: one byte after "Esc [ [".
  if (csi && s.final == '[' && i == 2) {
    // The second [ is itself a valid final byte, so without this wait three bytes would pass as a
    // whole sequence.
    if (b.size() < 4) return {S::Unfinished, b.size()};
    // final stays '[', so the letter that tells F1 to F5 apart must be read from the bytes
    // themselves.
    s.length = 4;
  }
  return s;
}

std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  for (;;) {
    const auto semicolon = parameters.find(';');
    const std::string_view part = parameters.substr(0, semicolon);
    // Stands when the part is empty: "" gives 1, and ";5" gives 1 and 5.
    int value = 1;
    if (!part.empty()) {
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
      // A number too large for int fails by ec, and one with something after its digits, as in
      // "1:2", by end; either discards the whole list.
      if (ec != std::errc() || end != part.data() + part.size()) return {};
    }
    numbers.push_back(value);
    if (semicolon == std::string_view::npos) return numbers;
    // After a trailing semicolon an empty rest remains, which the next round counts as 1.
    parameters.remove_prefix(semicolon + 1);
  }
}

std::uint8_t ModifiersOfParameter(int parameter) {
  if (parameter <= 1) return 0;
  const int bits = parameter - 1;
  // The low three bits pass unchanged, so Modifier's Shift, Alt and Ctrl must keep the values 1, 2
  // and 4. Meta is folded into Alt: 9 gives bits 8, hence Alt. Higher bits are dropped.
  return static_cast<std::uint8_t>((bits & 7) | ((bits & 8) ? Modifier::Alt : 0));
}
