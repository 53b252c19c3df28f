// The terminal decoder, bytes to events, per terminal family: every key
// the program uses in each encoding, whole, split at every byte boundary
// and byte by byte; Alt forms, the three mouse encodings, pastes, unknown
// sequences and typed characters in UTF-8 and single-byte locales.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "screen/Cp437.h"
#include "terminal/PcKeys.h"
#include "terminal/TerminalDecoder.h"
#include "terminal/TerminalKeys.h"

namespace {

using E = InputEvent;

// One row of the tables below. The name becomes part of the test's name, so it takes only letters
// and digits and must be unique within its table.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<E> events;  // after the bytes settle
};

// GoogleTest calls this to print a parameter; without it a failure would dump the raw struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// It must also reach RestOfSequenceMs, or the unfinished sequences in the tables would not have
// settled when Decode returns.
constexpr std::int64_t Later = 1000;  // long past the Esc delay

// A default Charset reads UTF-8; the single-byte tests set its first member to false.
Charset Utf8() { return {}; }

// Feeds the pieces all at one time, then lets the Esc delay pass.
std::vector<E> Decode(TerminalDecoder& d, const std::vector<std::string>& pieces,
                      std::int64_t at = 0) {
  // The decoder is drained after each piece, so a sequence cut in two has to survive a Next that
  // finds it incomplete. The caller owns the decoder and can feed it again afterwards, with a
  // later time.
  std::vector<E> events;
  for (const std::string& piece : pieces) {
    d.Feed(piece, at);
    while (const auto e = d.Next(at)) events.push_back(*e);
  }
  while (const auto e = d.Next(at + Later)) events.push_back(*e);
  return events;
}

// Events are compared as text so that a failure shows both lists in full. Only the fields written
// here take part: one added to InputEvent has to be added here too, or a difference in it goes
// unseen.
std::string Describe(const std::vector<E>& events) {
  std::string out;
  for (const E& e : events) {
    out += "{kind " + std::to_string(static_cast<int>(e.kind)) + " ch " + std::to_string(e.ch) +
           " scan " + std::to_string(e.scan) + " move " + std::to_string(e.dcol) + "," +
           std::to_string(e.drow) + (e.typed ? " typed" : "") + (e.pasted ? " pasted" : "") + "}";
  }
  return out.empty() ? "nothing" : out;
}

// Runs the same checks on each row of each table instantiated with it.
class Families : public ::testing::TestWithParam<Case> {};

TEST_P(Families, GiveTheirKeysHoweverTheBytesAreSplit) {
  const Case& c = GetParam();
  // This decoder is kept for the last check, while each split below gets a fresh one, so that no
  // state passes from one cut to the next.
  TerminalDecoder whole({}, Utf8());
  EXPECT_EQ(Describe(Decode(whole, {c.bytes})), Describe(c.events)) << "whole";
  // Cuts fall strictly inside the bytes: ESC [ A is split after byte 1 and after byte 2, and a
  // single byte has no cut to try.
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    TerminalDecoder split({}, Utf8());
    EXPECT_EQ(Describe(Decode(split, {c.bytes.substr(0, cut), c.bytes.substr(cut)})),
              Describe(c.events))
        << "split after byte " << cut;
  }
  TerminalDecoder bytewise({}, Utf8());
  std::vector<std::string> bytes;
  for (const char b : c.bytes) bytes.emplace_back(1, b);
  EXPECT_EQ(Describe(Decode(bytewise, bytes)), Describe(c.events)) << "byte by byte";
  // Nothing is left held: the next key comes as itself.
  EXPECT_EQ(Describe(Decode(whole, {"z"}, Later)), Describe({E::Typed('z')}));
}

// Short forms that keep the tables readable.
E X(std::uint8_t scan) { return E::Extended(scan); }
// The cast goes through an unsigned byte, so a char above 127 does not turn negative where char is
// signed.
E Pasted(char c) { return E::Typed(static_cast<std::uint8_t>(c), true); }
constexpr std::uint8_t AltUp = 152;
const E Enter = E::Char(Key::Enter), Left = E::Mouse(E::Kind::LeftButton),
        Right = E::Mouse(E::Kind::RightButton);

// clang-format off
const Case Xterm[] = {
    {"NormalArrows", "\033[A\033[B\033[C\033[D", {X(Scan::Up), X(Scan::Down), X(Scan::Right), X(Scan::Left)}},
    {"ApplicationArrows", "\033OA\033OB\033OC\033OD", {X(Scan::Up), X(Scan::Down), X(Scan::Right), X(Scan::Left)}},
    {"HomeEnd", "\033[H\033[F\033OH\033OF", {X(Scan::Home), X(Scan::End), X(Scan::Home), X(Scan::End)}},
    {"InsDelPages", "\033[2~\033[3~\033[5~\033[6~", {X(Scan::Ins), X(Scan::Del), X(Scan::PgUp), X(Scan::PgDn)}},
    {"F1ToF4", "\033OP\033OQ\033OR\033OS", {X(Scan::F1), X(Scan::F1 + 1), X(Scan::F1 + 2), X(Scan::F1 + 3)}},
    {"F5ToF12", "\033[15~\033[17~\033[21~\033[23~\033[24~", {X(Scan::F1 + 4), X(Scan::F1 + 5), X(Scan::F10), X(Scan::F11), X(Scan::F12)}},
    {"Modified", "\033[1;5D\033[1;2P\033[1;3P\033[1;2A\033[3;5~", {X(Scan::CtrlLeft), X(Scan::ShiftF1), X(Scan::AltF1), X(Scan::Up), X(Scan::CtrlDel)}},
    {"CtrlUpAndDownWithoutAReaderCode", "\033[1;5A\033[1;5B", {X(Scan::CtrlUp), X(Scan::CtrlDown)}},
    {"ShiftTab", "\033[Z", {X(Scan::ShiftTab)}},
    {"EnterBackspaceTab", "\r\n\x7f\b\t", {Enter, Enter, E::Char(Key::Backspace), E::Char(Key::Backspace), E::Char(Key::Tab)}},
    {"ApplicationKeypad", "\033Op\033Oy\033On\033Ok\033Om\033Oj\033Oo\033OM",
     {E::Typed('0'), E::Typed('9'), E::Typed('.'), E::Typed('+'), E::Typed('-'), E::Typed('*'), E::Typed('/'), Enter}},
    {"KeypadCentre", "\033[E\033OE", {X(Scan::Centre), X(Scan::Centre)}},
};

// The Linux console sends F1 to F5 as ESC [ [ and a letter. The second bracket lies in the range
// of bytes that end a sequence, so the decoder has to take one byte more there, or the letter
// would be typed.
const Case Vt220AndLinux[] = {
    {"FindSelect", "\033[1~\033[4~", {X(Scan::Home), X(Scan::End)}},
    {"F1ToF5", "\033[11~\033[12~\033[13~\033[14~\033[15~", {X(Scan::F1), X(Scan::F1 + 1), X(Scan::F1 + 2), X(Scan::F1 + 3), X(Scan::F1 + 4)}},
    {"LinuxF1ToF5", "\033[[A\033[[B\033[[E", {X(Scan::F1), X(Scan::F1 + 1), X(Scan::F1 + 4)}},
    {"LinuxCentre", "\033[G", {X(Scan::Centre)}},
};

// rxvt marks modifiers by the last byte: $ for Shift, ^ for Control. In other sequences $ is an
// intermediate byte with more to follow, as in ModeReport below, so the two must be told apart.
// For arrows a small letter means Shift after [ and Control after O.
const Case Rxvt[] = {
    {"HomeEnd", "\033[7~\033[8~", {X(Scan::Home), X(Scan::End)}},
    {"ShiftedArrows", "\033[a\033[d", {X(Scan::Up), X(Scan::Left)}},
    {"ControlArrows", "\033Od\033Oc\033Oa", {X(Scan::CtrlLeft), X(Scan::CtrlRight), X(Scan::CtrlUp)}},
    {"ShiftDollar", "\033[3$", {X(Scan::Del)}},
    {"ControlCaret", "\033[5^\033[11^", {X(Scan::CtrlPgUp), X(Scan::CtrlF1)}},
};

// Old Konsole puts the modifier number between the O and the letter, so ESC O 2 P is Shift-F1 and
// the 2 must not end the sequence.
const Case KonsoleAndVte[] = {
    {"OldKonsoleShiftF1", "\033O2P", {X(Scan::ShiftF1)}},
    {"VteControlRight", "\033[1;5C", {X(Scan::CtrlRight)}},
    {"VteControlEndHome", "\033[1;5F\033[1;5H", {X(Scan::CtrlEnd), X(Scan::CtrlHome)}},
};

// Esc and a key sent together mean Alt. An empty list means that the pair is swallowed: Alt-Enter
// must not act as Enter. The digit row counts from 1, so Alt-2 is AltDigitRow + 1, while Alt-1 is
// F1. ESC O and ESC [ also begin longer sequences, so they count as Alt with a letter or bracket
// only when nothing follows.
const Case Alt[] = {
    {"Letter", "\033d", {X(LetterScan('d'))}},
    {"CapitalLetter", "\033Q", {X(LetterScan('q'))}},
    {"DigitOneIsF1", "\0331", {X(Scan::F1)}},
    {"DigitTwo", "\0332", {X(Scan::AltDigitRow + 1)}},
    {"EnterBackspaceTabEsc", "\033\r\033\x7f\033\t\033\033", {}},
    {"Punctuation", "\033]\033;\033,\033/", {}},
    {"Space", "\033 ", {E::Typed(' ')}},
    {"LoneO", "\033O", {X(LetterScan('O'))}},
    {"LoneBracket", "\033[", {}},
    {"F1", "\033\033OP", {X(Scan::AltF1)}},
    {"UpWithoutAReaderCode", "\033\033[A", {X(AltUp)}},
    {"LetterBeyondAscii", "\033\xc3\xa9", {}},
    {"EscAloneAfterTheDelay", "\033", {E::Char(Key::Esc)}},
};

// SGR reports give button;column;row, with M for a press and m for a release; 35 is motion (32)
// with no button (3). X10 adds 32 to each value: '*' is 42, column 10, and '%' is 37, row 5, while
// \xa0 is column 128 and no UTF-8 lead byte. urxvt adds 32 to the button only. Moves are
// differences, so the first position gives no event: from 10;5 to 11;5 is Move(1, 0), then to 11;3
// is Move(0, -2). Wheel and middle button give nothing, and 4 is a left press with Shift.
const Case Mouse[] = {
    {"SgrLeftPressAndRelease", "\033[<0;10;5M\033[<0;10;5m", {Left}},
    {"SgrRight", "\033[<2;10;5M", {Right}},
    {"SgrMove", "\033[<35;10;5M\033[<35;11;5M\033[<35;11;3M", {E::Move(1, 0), E::Move(0, -2)}},
    {"SgrWheelMiddleAndModifiers", "\033[<64;10;5M\033[<1;10;5M\033[<4;10;5M", {Left}},
    {"X10LeftAndRelease", "\033[M *%\033[M#*%", {Left}},
    {"X10Right", "\033[M\"*%", {Right}},
    {"X10MoveHighColumn", "\033[MC\xa0%\033[MC\xa1%", {E::Move(1, 0)}},
    {"UrxvtLeftAndMove", "\033[32;10;5M\033[67;10;5M\033[67;10;6M", {Left, E::Move(0, 1)}},
};

// Pasted text may only type characters, never press keys, so sequences and line ends inside it
// vanish. An Esc that starts no sequence goes alone and its neighbours stay: ESC C y leaves C and
// y. An X10 report has three bytes after its M, so in "ESC [ M space ! ! q" only the q is text.
// The Enter after the end mark is a key again.
const Case Paste[] = {
    {"TypedCharacters", "\033[200~Bob\033[201~", {Pasted('B'), Pasted('o'), Pasted('b')}},
    {"EscDroppedAlone", "\033[200~Bob\033Cy\033[201~", {Pasted('B'), Pasted('o'), Pasted('b'), Pasted('C'), Pasted('y')}},
    {"SequencesDroppedWhole", "\033[200~W\033[Ax\033[1;5D\033OPy\033[<0;3;4Mz\033[M !!q\033[" + std::string(80, '1') + "~\033[201~",
     {Pasted('W'), Pasted('x'), Pasted('y'), Pasted('z'), Pasted('q')}},
    {"LineEndsDropped", "\033[200~a\r\nb\t\033[201~", {Pasted('a'), Pasted('b')}},
    {"LettersBeyondAscii", "\033[200~\xc3\xa9\xe2\x82\xac\033[201~", {E::Typed(130, true), E::Typed(0, true)}},
    {"KeysAfterIt", "\033[200~x\033[201~\r", {Pasted('x'), Enter}},
};

// Sequences without a meaning here must be swallowed to their last byte; stopping early would type
// the rest into a field. The unfinished one is given up once the wait is over, and the z that the
// test feeds afterwards shows that nothing stuck.
const Case Unknown[] = {
    {"TildeNumber", "\033[99~", {}},
    {"DeviceAttributes", "\033[?1;2c", {}},
    {"ManyParameters", "\033[1;2;3;4X", {}},
    {"IntermediateByte", "\033[1 q", {}},
    {"ModeReport", "\033[?1;2$y", {}},
    {"Ss3Unknown", "\033O5Z", {}},
    {"LinuxBracketUnknown", "\033[[Z", {}},
    {"UnfinishedThenKey", "\033[12;3", {}},
    {"TooLong", "\033[" + std::string(80, '1') + "~", {}},
};

// The numbers are code page 437: é is 130, ß is 225, ╗ is 187. Typed(0) stands for a character
// that cannot be taken, one for each character and not for each byte: the three bytes of € give a
// single 0. After a broken lead byte the next byte is read afresh, so "(" survives. The smiley and
// the house have places in the code page, 1 and 127, but those are control codes and are refused.
const Case Characters[] = {
    {"Ascii", "Ab ~", {E::Typed('A'), E::Typed('b'), E::Typed(' '), E::Typed('~')}},
    {"CodePageLetters", "\xc3\xa9\xc3\xa0\xc3\xa1\xc3\xa4\xc3\xb1\xc3\x9f", {E::Typed(130), E::Typed(133), E::Typed(160), E::Typed(132), E::Typed(164), E::Typed(225)}},
    {"BoxCornerIsNotF1", "\xe2\x95\x97", {E::Typed(187)}},
    {"NotInTheCodePage", "\xe2\x82\xac\xe4\xb8\xad", {E::Typed(0), E::Typed(0)}},
    {"ControlGlyphs", "\xe2\x98\xba\xe2\x8c\x82", {E::Typed(0), E::Typed(0)}},
    {"Malformed", "\xc3(\xff", {E::Typed(0), E::Typed('('), E::Typed(0)}},
    {"CutShort", "\xe2\x82", {E::Typed(0)}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Xterm, Families, ::testing::ValuesIn(Xterm), CaseName);
// A new table needs a line here, or its rows never run.
INSTANTIATE_TEST_SUITE_P(Vt220AndLinux, Families, ::testing::ValuesIn(Vt220AndLinux), CaseName);
INSTANTIATE_TEST_SUITE_P(Rxvt, Families, ::testing::ValuesIn(Rxvt), CaseName);
INSTANTIATE_TEST_SUITE_P(KonsoleAndVte, Families, ::testing::ValuesIn(KonsoleAndVte), CaseName);
INSTANTIATE_TEST_SUITE_P(Alt, Families, ::testing::ValuesIn(Alt), CaseName);
INSTANTIATE_TEST_SUITE_P(Mouse, Families, ::testing::ValuesIn(Mouse), CaseName);
INSTANTIATE_TEST_SUITE_P(Paste, Families, ::testing::ValuesIn(Paste), CaseName);
INSTANTIATE_TEST_SUITE_P(Unknown, Families, ::testing::ValuesIn(Unknown), CaseName);
INSTANTIATE_TEST_SUITE_P(Characters, Families, ::testing::ValuesIn(Characters), CaseName);

// The first stage alone: the bytes as the terminal's keys, with the
// modifiers each encoding carries, whether or not a PC has a code for them.
TEST(TerminalDecoder, FirstStageGivesKeysWithTheirModifiers) {
  using K = TerminalKey;
  using N = KeyName;
  // In the xterm form the modifier number is 1 plus Shift 1, Alt 2, Control 4 and Meta 8: 5 is
  // Control, 6 is Shift with Control, and 9 is Meta, which counts as Alt.
  constexpr std::uint8_t S = Modifier::Shift, A = Modifier::Alt, C = Modifier::Ctrl;
  // clang-format off
  const struct { const char* bytes; K key; } cases[] = {
      {"\033[1;5D", K::Named(N::Left, C)},   {"\033[1;5A", K::Named(N::Up, C)},
      {"\033[1;3P", K::Named(N::F1, A)},     {"\033[1;9B", K::Named(N::Down, A)},
      {"\033[1;6C", K::Named(N::Right, S | C)}, {"\033[3;2~", K::Named(N::Del, S)},
      {"\033[3;5~", K::Named(N::Del, C)},    {"\033O2P", K::Named(N::F1, S)},
      {"\033[3$", K::Named(N::Del, S)},      {"\033[5^", K::Named(N::PgUp, C)},
      {"\033[5@", K::Named(N::PgUp, S | C)}, {"\033Oa", K::Named(N::Up, C)},
      {"\033\033[A", K::Named(N::Up, A)},    {"\033[[E", K::Named(N::F5)},
      {"\033d", K::Character('d', A)},      {"\033Oj", K::Character('*')},
      {"\xc3\xa9", K::Character(0xE9)},     {"\r", K::Control('\r')},
  };
  // clang-format on
  for (const auto& c : cases) {
    TerminalDecoder d({}, Utf8());
    d.Feed(c.bytes, 0);
    // Asked long after the bytes came, so even a sequence that could go on would be settled.
    const auto input = d.NextInput(Later);
    // The input may also be something other than a key, hence the variant check before get. The
    // message skips the first byte, mostly Esc, which would upset the terminal it is printed on.
    ASSERT_TRUE(input && std::holds_alternative<K>(*input)) << c.bytes + 1;
    EXPECT_EQ(std::get<K>(*input), c.key) << c.bytes + 1;
    // Each string must give exactly one input, with no bytes left over.
    EXPECT_FALSE(d.NextInput(Later)) << c.bytes + 1;
  }
}

// The second stage alone: each kind of key to its PC code, Alt before
// Control before Shift, nothing where a PC has none.
TEST(PcKeys, MapTheTerminalsKeysToPcCodes) {
  using K = TerminalKey;
  using N = KeyName;
  constexpr std::uint8_t S = Modifier::Shift, A = Modifier::Alt, C = Modifier::Ctrl;
  // Alt-Enter has no code, and must give nothing instead of falling back to plain Enter.
  K altEnter = K::Control('\r');
  altEnter.modifiers = A;
  // The pasted mark has to pass through to the event, which would otherwise look typed by hand.
  K pasted = K::Character('x');
  pasted.pasted = true;
  // clang-format off
  const struct { K key; std::optional<E> event; } cases[] = {
      {K::Named(N::Up), X(Scan::Up)},             {K::Named(N::Up, S), X(Scan::Up)},
      {K::Named(N::Left, C), X(Scan::CtrlLeft)},  {K::Named(N::F1, S), X(Scan::ShiftF1)},
      {K::Named(N::F1, A | C), X(Scan::AltF1)},   {K::Named(N::F12, C), X(Scan::CtrlF11 + 1)},
      {K::Named(N::Home, S | C), X(Scan::CtrlHome)}, {K::Named(N::BackTab), X(Scan::ShiftTab)},
      {K::Named(N::Centre, C), std::nullopt},     {K::Named(N::Up, C), X(Scan::CtrlUp)},
      {K::Character('d', A), X(LetterScan('d'))}, {K::Character('1', A), X(Scan::F1)},
      {K::Character('=', A), X(Scan::AltDigitRow + 11)}, {K::Character(' ', A), E::Typed(' ')},
      {K::Character(';', A), std::nullopt},       {K::Character(0xE9, A), std::nullopt},
      {K::Character(0xE9), E::Typed(130)},        {K::Character(0x20AC), E::Typed(0)},
      {pasted, Pasted('x')},                      {K::Control('\n'), Enter},
      {K::Control(0x7F), E::Char(Key::Backspace)}, {K::Control(0), std::nullopt},
      {altEnter, std::nullopt},                   {K::Control(Key::Esc), E::Char(Key::Esc)},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::optional<E> got = PcKey(c.key);
    // Both sides are turned to text, so a key without a code compares as "nothing" and a failure
    // is readable.
    EXPECT_EQ(got ? Describe({*got}) : "nothing", c.event ? Describe({*c.event}) : "nothing")
        << "kind " << static_cast<int>(c.key.kind) << " name " << static_cast<int>(c.key.name)
        << " ch " << static_cast<int>(c.key.ch) << " modifiers " << int{c.key.modifiers};
  }
}

TEST(TerminalDecoder, TheTerminalTypesOwnStringsComeFirst) {
  // rxvt's Shift-F3, which no common encoding has, and a string the table
  // reads otherwise.
  TerminalDecoder d({{"\033[25~", TerminalKey::Named(KeyName::F3, Modifier::Shift)},
                     {"\033[11~", TerminalKey::Named(KeyName::F6)}},
                    Utf8());
  // The given list wins for the second string, F6 where the common table has F1. The third is not
  // in the list and still falls back to the table, giving F2.
  EXPECT_EQ(Describe(Decode(d, {"\033[25~\033[11~\033[12~"})),
            Describe({X(Scan::ShiftF1 + 2), X(Scan::F1 + 5), X(Scan::F1 + 1)}));
}

TEST(TerminalDecoder, EscIsAloneOnlyOnceTheDelayHasPassed) {
  // A delay of 40 ms and an Esc at 100 make it due at 140: at 139 it is still held, at 140 it is a
  // key.
  TerminalDecoder d({}, Utf8(), 40);
  d.Feed("\033", 100);
  EXPECT_FALSE(d.Next(139));
  // The time at which a reader must ask again though no byte comes; without it a lone Esc would
  // wait for the next key.
  EXPECT_EQ(d.SettleAt(), 140);
  EXPECT_EQ(d.Next(140), E::Char(Key::Esc));
  EXPECT_FALSE(d.SettleAt());
  // Within the delay, what follows makes it Alt.
  d.Feed("\033", 200);
  // 239 is one short of 200 + 40, the last moment at which the pair still counts as Alt.
  d.Feed("x", 239);
  EXPECT_EQ(d.Next(239), X(LetterScan('x')));
}

// A slow link splits a letter's bytes, or a sequence's: the rest is waited
// for, about a second; only a lone Esc is settled by the short delay.
TEST(TerminalDecoder, TheRestOfALetterOrASequenceIsWaitedFor) {
  // Each row is cut where the first part alone could be taken for something else: a broken letter,
  // Alt-O or an unknown sequence.
  const struct {
    const char* name;
    std::string first, rest;
    std::vector<E> events;
  } cases[] = {
      {"e acute", "\xc3", "\xa9", {E::Typed(130)}},
      {"double corner", "\xe2\x95", "\x97", {E::Typed(187)}},
      {"double corner after its lead byte", "\xe2", "\x95\x97", {E::Typed(187)}},
      {"control left", "\033[1;", "5D", {X(Scan::CtrlLeft)}},
      {"application up", "\033O", "A", {X(Scan::Up)}},
      {"mouse report", "\033[<0;3", ";4M", {Left}},
      {"paste start mark", "\033[20", "0~ab\033[201~", {Pasted('a'), Pasted('b')}},
  };
  for (const auto& c : cases)
    for (const int gapMs : {0, 30, 60, 100, 200}) {
      TerminalDecoder d({}, Utf8());
      std::vector<E> events;
      d.Feed(c.first, 0);
      // Asks every 10 ms, as a waiting reader might: for a gap of 30 at 0, 10 and 20. Events that
      // come too early are kept, so a sequence given up too soon shows in the comparison.
      for (std::int64_t now = 0; now < gapMs; now += 10)
        while (const auto e = d.Next(now)) events.push_back(*e);
      d.Feed(c.rest, gapMs);
      while (const auto e = d.Next(gapMs + Later)) events.push_back(*e);
      EXPECT_EQ(Describe(events), Describe(c.events)) << c.name << " split by " << gapMs << " ms";
    }
  // A second with nothing more ends it: one refusal, and the next byte is
  // itself.
  TerminalDecoder d({}, Utf8());
  d.Feed("\xc3", 0);
  // The limit itself is the first moment that settles: one millisecond before it nothing comes and
  // SettleAt still names it.
  EXPECT_FALSE(d.Next(TerminalDecoder::RestOfSequenceMs - 1));
  EXPECT_EQ(d.SettleAt(), TerminalDecoder::RestOfSequenceMs);
  EXPECT_EQ(d.Next(TerminalDecoder::RestOfSequenceMs), E::Typed(0));
  d.Feed("a", 2 * Later);
  EXPECT_EQ(d.Next(2 * Later), E::Typed('a'));
}

TEST(TerminalDecoder, APasteEndsOnlyWithItsEndMarkHoweverSlowly) {
  TerminalDecoder d({}, Utf8());
  // The paste holds one letter and stops within its end mark, ESC [ 201 ~.
  d.Feed("\033[200~a\033[20", 0);
  EXPECT_EQ(d.Next(Later), Pasted('a'));
  // Outside a paste this much time would settle the fragment; inside it stays held, or the rest of
  // the mark would be typed as text and the paste would never end.
  EXPECT_FALSE(d.Next(2 * Later));
  EXPECT_FALSE(d.SettleAt());  // no wait for it: the reader would spin
  d.Feed("1~b", 3 * Later);
  // The mark is complete, so b comes as a typed character without the pasted flag.
  EXPECT_EQ(d.Next(3 * Later), E::Typed('b'));
}

// Ten megabytes pasted in the pieces a terminal sends: only what a field
// could take is kept, the rest dropped as it comes, and the key after the
// paste comes next.
TEST(TerminalDecoder, AHugePasteKeepsOnlyWhatAFieldCanUse) {
  TerminalDecoder d({}, Utf8());
  std::vector<E> events;
  // 160 pieces of 64 KiB make 10,485,760 bytes.
  const std::string piece(64 * 1024, 'x');
  d.Feed("\033[200~", 0);
  for (int i = 0; i < 160; ++i) {
    d.Feed(piece, 0);
    while (const auto e = d.Next(0)) events.push_back(*e);
  }
  // Past the limit the decoder must still follow the bytes: é is dropped whole, the end mark is
  // still recognised, and a new paste starts counting again.
  d.Feed("\xc3\xa9\033[201~\r\033[200~ab\033[201~", 0);
  while (const auto e = d.Next(0)) events.push_back(*e);
  // The kept x's, then Enter, a and b make the 3. An ASSERT, because the lines below index into
  // the list.
  ASSERT_EQ(events.size(), TerminalDecoder::PastedCharactersKept + 3);
  EXPECT_EQ(events.front(), Pasted('x'));
  // The kept characters fill the indexes below this one, so the Enter stands right after them.
  EXPECT_EQ(events[TerminalDecoder::PastedCharactersKept], Enter);
  EXPECT_EQ(events.back(), Pasted('b'));  // the next paste is typed again
}

TEST(TerminalDecoder, SingleByteLocalesReadTheirOwnCharacters) {
  Charset latin1{false, {}};
  // In Latin-1 a byte from A0 up equals its code point. The entries below stay 0, which means no
  // character, so \x80 is refused; ¤ is decoded but has no place in code page 437 and is refused
  // for that reason.
  for (int b = 0xA0; b < 0x100; ++b) latin1.single[b] = static_cast<char32_t>(b);
  TerminalDecoder d({}, latin1);
  EXPECT_EQ(Describe(Decode(d, {"\xe9\xa4\x80"})),
            Describe({E::Typed(130), E::Typed(0), E::Typed(0)}));  // é, ¤ and a C1 byte
  // The C locale decodes nothing beyond ASCII: UTF-8 é is two refusals.
  TerminalDecoder c({}, Charset{false, {}});
  EXPECT_EQ(Describe(Decode(c, {"\xc3\xa9"})), Describe({E::Typed(0), E::Typed(0)}));
}

TEST(TerminalKeys, ReadEachPieceAsItArrivesAndEndWithTheSource) {
  // Each string is what one read delivers: a mouse report and an application arrow, both cut in
  // two.
  PiecesByteSource source({"\033[<0;1", ";1M", "\033", "OA"});
  TerminalKeys keys(source, TerminalDecoder({}, Utf8()));
  // One call reads one piece, and half a report is no event yet.
  EXPECT_FALSE(keys.Next(0));
  EXPECT_EQ(keys.Next(0), Left);
  EXPECT_FALSE(keys.Next(1));
  // The Esc came at 1 and the question is asked at 1, so the full delay is left.
  EXPECT_EQ(keys.WaitLimitMs(1), TerminalDecoder::DefaultEscDelayMs);
  // The rest comes before the delay is over, so Esc O A is the Up key and not Esc.
  EXPECT_EQ(keys.Next(2), X(Scan::Up));
  EXPECT_TRUE(keys.Ended());
  // With nothing held there is no time limit, shown as -1, which poll takes as waiting without
  // end.
  EXPECT_EQ(keys.WaitLimitMs(2), -1);
}

}  // namespace
