/*
 * Turns the fuzzer's raw bytes into a FuzzCase and back, and builds the files a run starts from.
 * DecodeCase pulls its bytes through a Reader that yields zeros past the end, so it has no input
 * to refuse; EncodeCase writes the same layout and throws for a case that does not fit it. Both
 * keep a running clock that a pause moves on by one second. A change to the layout has to be made
 * on both sides, or encoded cases decode to something else.
 */
#include "fuzz/FuzzCase.h"

#include <algorithm>
#include <stdexcept>

#include "catalogue/CatalogueFiles.h"

namespace {

constexpr std::uint8_t HasRecordsFlag = 1, HasCountFlag = 2, NoHelpFlag = 4;
constexpr int FillShift = 4;
constexpr std::uint8_t ExtendedByte = 0, SpecialByte = 255;
constexpr std::int64_t PauseMs = 1000;
constexpr std::size_t MaxCountFile = 3, MaxPrefix = 0xFFFF;

// These are the second bytes of a 255 pair, so their order is part of the input format: a value
// put in the middle would change what stored inputs mean.
enum Special : std::uint8_t {
  LeftButton,
  RightButton,
  MovedUp,
  MovedDown,
  MovedLeft,
  MovedRight,
  Pause,
  Break,
  Byte255,  // and every value above but the two after it
  TypedByte,
  PastedByte,  // then the character's byte
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  std::uint8_t Byte() { return AtEnd() ? 0 : data_[at_++]; }
  std::string Bytes(std::size_t n) {
    // A length beyond the end is cut to what is left: with 5 bytes remaining, a prefix said to be
    // 65535 long comes out as 5 bytes.
    n = std::min(n, size_ - std::min(at_, size_));
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// DecodeCase takes Pause, TypedByte and PastedByte itself, so the default is left with 8 and the
// values from 11 up.
InputEvent SpecialEvent(std::uint8_t m) {
  using E = InputEvent;
  switch (m) {
    case LeftButton: return E::Mouse(E::Kind::LeftButton);
    case RightButton: return E::Mouse(E::Kind::RightButton);
    case MovedUp: return E::Move(0, -1);
    case MovedDown: return E::Move(0, 1);
    case MovedLeft: return E::Move(-1, 0);
    case MovedRight: return E::Move(1, 0);
    case Break: return E::CtrlBreak();
    default: return E::Char(255);
  }
}

std::string EncodeEvent(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto special = [](Special m) {
    return std::string{static_cast<char>(SpecialByte), static_cast<char>(m)};
  };
  switch (e.kind) {
    case K::LeftButton: return special(LeftButton);
    case K::RightButton: return special(RightButton);
    case K::Break: return special(Break);
    case K::MouseMove:
      if (e.dcol == 0 && e.drow == -1) return special(MovedUp);
      if (e.dcol == 0 && e.drow == 1) return special(MovedDown);
      if (e.dcol == -1 && e.drow == 0) return special(MovedLeft);
      if (e.dcol == 1 && e.drow == 0) return special(MovedRight);
      throw std::invalid_argument("a pointer move of more than one cell");
    case K::Key:
      // Tested before the plain cases, so that a typed 0 or 255 keeps its three-byte form and does
      // not turn into an extended key or the plain byte 255.
      if (e.typed) return special(e.pasted ? PastedByte : TypedByte) + static_cast<char>(e.ch);
      if (e.ch == ExtendedByte) return {static_cast<char>(ExtendedByte), static_cast<char>(e.scan)};
      if (e.ch == SpecialByte) return special(Byte255);
      return {static_cast<char>(e.ch)};
  }
  throw std::invalid_argument("an unknown event");
}

std::string RecordsFile(const FuzzCase& c) {
  const std::string& prefix = c.recordsPrefix;
  std::string file = prefix.substr(0, RecordsFileSize);
  if (c.fill == RecordsFill::Short) return prefix;
  // Doubling keeps the pattern whole: "abc" grows to 6, 12, 24 bytes, and the resize below cuts
  // the excess. An empty prefix would stay empty and loop for ever, so it falls through to zeros.
  if (c.fill == RecordsFill::Repeat && !prefix.empty())
    while (file.size() < RecordsFileSize) file += file;
  file.resize(RecordsFileSize, '\0');
  if (c.fill == RecordsFill::LongerTail) file += prefix;
  return file;
}

}  // namespace

FuzzCase DecodeCase(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  FuzzCase c;
  const std::uint8_t flags = in.Byte();
  c.hasRecords = flags & HasRecordsFlag;
  c.hasCount = flags & HasCountFlag;
  c.hasHelp = !(flags & NoHelpFlag);
  // Flags of 0x31 give records present and fill 3, LongerTail; the mask keeps the value within the
  // four fills.
  c.fill = static_cast<RecordsFill>((flags >> FillShift) & 3);
  c.count = in.Bytes(in.Byte() & 3);
  // Read in a statement of its own, because the operands of | have no fixed order and the two
  // bytes could be swapped. 0x34 then 0x12 gives 0x1234, 4660 bytes.
  const std::size_t prefix = in.Byte();
  c.recordsPrefix = in.Bytes(prefix | std::size_t{in.Byte()} << 8);

  std::int64_t clock = 0;
  while (!in.AtEnd()) {
    const std::uint8_t b = in.Byte();
    if (b == ExtendedByte) {
      c.keys.push_back({InputEvent::Extended(in.Byte()), clock});
    } else if (b != SpecialByte) {
      c.keys.push_back({InputEvent::Char(b), clock});
    } else if (const std::uint8_t m = in.Byte(); m == Pause) {
      // A pause makes no key of its own; it only delays those that follow, so pauses after the
      // last key leave no trace in the case.
      clock += PauseMs;
    } else if (m == TypedByte || m == PastedByte) {
      c.keys.push_back({InputEvent::Typed(in.Byte(), m == PastedByte), clock});
    } else {
      c.keys.push_back({SpecialEvent(m), clock});
    }
  }
  return c;
}

std::string EncodeCase(const FuzzCase& c) {
  if (c.count.size() > MaxCountFile) throw std::invalid_argument("a count file too long");
  if (c.recordsPrefix.size() > MaxPrefix) throw std::invalid_argument("a prefix too long");
  std::string out;
  out += static_cast<char>((c.hasRecords ? HasRecordsFlag : 0) | (c.hasCount ? HasCountFlag : 0) |
                           (c.hasHelp ? 0 : NoHelpFlag) | static_cast<int>(c.fill) << FillShift);
  out += static_cast<char>(c.count.size());
  out += c.count;
  out += static_cast<char>(c.recordsPrefix.size() & 0xFF);
  out += static_cast<char>(c.recordsPrefix.size() >> 8);
  out += c.recordsPrefix;
  std::int64_t clock = 0;
  for (const ScriptKey& k : c.keys) {
    // Times may not go back, and each gap must be whole pauses: a key at 2000 after one at 0 is
    // preceded by two pause pairs, a key at 1500 throws.
    if (k.atMs < clock || (k.atMs - clock) % PauseMs != 0)
      throw std::invalid_argument("a key time that is no whole second later");
    for (; clock < k.atMs; clock += PauseMs)
      out += {static_cast<char>(SpecialByte), static_cast<char>(Pause)};
    out += EncodeEvent(k.event);
  }
  return out;
}

CaseFiles FilesOf(const FuzzCase& c) {
  CaseFiles files;
  // A file left out stays nullopt, which is not the same as one present but empty.
  if (c.hasRecords) files.records = RecordsFile(c);
  if (c.hasCount) files.count = c.count;
  files.help = c.hasHelp;
  return files;
}

std::string CountFile(std::int16_t count) {
  // Made unsigned first, so a negative count splits into plain bytes: -2 is 0xFFFE and gives FE,
  // then FF.
  const auto bits = static_cast<std::uint16_t>(count);
  return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}
