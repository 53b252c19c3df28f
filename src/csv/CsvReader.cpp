#include "csv/CsvReader.h"

#include <streambuf>

#include "csv/TableBuilder.h"

namespace {

// The next bytes of a stream, as far as the byte order mark looks ahead.
class Lookahead {
 public:
  static constexpr int End = std::char_traits<char>::eof();

  explicit Lookahead(std::streambuf& in) : in_(in) {}
  int At(int k) {
    while (held_ <= k) next_[held_++] = in_.sbumpc();
    return next_[k];
  }
  char Take() {
    const int c = At(0);
    for (int k = 1; k < held_; ++k) next_[k - 1] = next_[k];
    --held_;
    return std::char_traits<char>::to_char_type(c);
  }

 private:
  std::streambuf& in_;
  int next_[3] = {};
  int held_ = 0;
};

class CsvScanner {
 public:
  CsvScanner(std::istream& in, const TableBounds& bounds)
      : in_(*in.rdbuf()), table_(bounds, TableBuilder::Rows::Csv) {
    if (Is(0, '\xEF') && Is(1, '\xBB') && Is(2, '\xBF'))
      for (int k = 0; k < 3; ++k) in_.Take();
  }

  CsvTable Table() {
    while (!AtEnd()) {
      if (SkipLineEnd()) continue;
      std::size_t column = 0;
      do {
        if (!table_.Cell(column++, line_)) return table_.Take();
        if (!(Peek('"') ? QuotedField() : PlainField())) return table_.Take();
      } while (Skip(','));
      SkipLineEnd();
      if (!table_.EndRow()) break;
    }
    return table_.Take();
  }

 private:
  bool Is(int k, char c) { return in_.At(k) == std::char_traits<char>::to_int_type(c); }
  bool AtEnd() { return in_.At(0) == Lookahead::End; }
  bool Peek(char c) { return Is(0, c); }
  bool Skip(char c) {
    if (!Peek(c)) return false;
    in_.Take();
    return true;
  }
  std::size_t LineEndLength() {
    if (Peek('\n')) return 1;
    return Peek('\r') && Is(1, '\n') ? 2 : 0;
  }
  bool AtFieldEnd() { return AtEnd() || Peek(',') || LineEndLength() > 0; }
  bool SkipLineEnd() {
    const std::size_t n = LineEndLength();
    for (std::size_t k = 0; k < n; ++k) in_.Take();
    if (n > 0) ++line_;
    return n > 0;
  }
  bool Put(char c) { return table_.Append(std::string_view(&c, 1)); }

  bool PlainField() {
    while (!AtFieldEnd()) {
      if (Peek('"')) return table_.Fail(line_, "a quote inside a field that is not quoted");
      if (!Put(in_.Take())) return false;
    }
    return true;
  }

  bool QuotedField() {
    const int begun = line_;
    in_.Take();
    for (;;) {
      if (AtEnd()) return table_.Fail(begun, "a quoted field that begins here never ends");
      const char c = in_.Take();
      if (c == '"' && !Skip('"')) break;
      if (c == '\n') ++line_;
      if (!Put(c)) return false;
    }
    if (!AtFieldEnd()) return table_.Fail(line_, "text after the closing quote of a field");
    return true;
  }

  Lookahead in_;
  int line_ = 1;
  TableBuilder table_;
};

}  // namespace

CsvTable ReadCsv(std::istream& in, const TableBounds& bounds) {
  return CsvScanner(in, bounds).Table();
}
