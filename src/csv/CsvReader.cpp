/*
 * Turns a stream of CSV text into records in one pass, without loading the file whole. The scanner
 * drops a byte order mark, settles the delimiter by looking ahead in the header line, then hands
 * each field's bytes to the table builder as they come. A false from the builder or from a field
 * ends the read at once, and what the builder then gives up is the result. The line number is kept
 * by the scanner, since quoted fields may span lines.
 */
#include "csv/CsvReader.h"

#include <streambuf>
#include <string_view>
#include <vector>

#include "csv/TableBuilder.h"

namespace {

// The next bytes of a stream, as far as a look ahead goes: the byte
// order mark's three, or the header line's when its delimiter is sought.
class Lookahead {
 public:
  static constexpr int End = std::char_traits<char>::eof();

  explicit Lookahead(std::streambuf& in) : in_(in) {}
  // Reads just as many bytes as the look needs. The end of the stream is stored like a byte, as
  // End, so callers test for it before they Take.
  int At(std::size_t k) {
    while (next_.size() - first_ <= k) next_.push_back(in_.sbumpc());
    return next_[first_ + k];
  }
  char Take() {
    const int c = At(0);
    // Once all bytes looked at are taken the buffer starts afresh, so it does not grow with the
    // file.
    if (++first_ == next_.size()) {
      next_.clear();
      first_ = 0;
    }
    return std::char_traits<char>::to_char_type(c);
  }

 private:
  std::streambuf& in_;
  std::vector<int> next_;
  std::size_t first_ = 0;
};

// The header line decides: of comma, semicolon and tab the one it holds
// most often outside quotes, a comma when it holds none. The look is
// bounded by the widest header a catalogue's file can have.
char DelimiterOfHeader(Lookahead& in, const TableBounds& bounds) {
  constexpr std::string_view Candidates = ",;\t";
  std::size_t counts[Candidates.size()] = {};
  // Room for full fields and a delimiter after each: 3 columns of 10 bytes give 33.
  const std::size_t limit = bounds.fieldBytes * bounds.columns + bounds.columns;
  bool quoted = false;
  for (std::size_t k = 0; k < limit; ++k) {
    const int c = in.At(k);
    if (c == Lookahead::End || (!quoted && (c == '\n' || c == '\r'))) break;
    // A doubled quote switches the state twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (const auto at = Candidates.find(static_cast<char>(c));
        !quoted && at != std::string_view::npos)
      ++counts[at];
  }
  // Only a strictly higher count wins, so a tie goes to the earlier candidate. "a;b;c,d" counts 1
  // comma and 2 semicolons and gives the semicolon.
  std::size_t best = 0;
  for (std::size_t k = 1; k < Candidates.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return Candidates[best];
}

class CsvScanner {
 public:
  CsvScanner(std::istream& in, const TableBounds& bounds, char delimiter)
      : in_(*in.rdbuf()), table_(bounds, TableBuilder::Rows::Csv) {
    // The mark must go first: left in place, it would make a quoted first heading look like a
    // quote inside a plain field.
    if (Is(0, '\xEF') && Is(1, '\xBB') && Is(2, '\xBF'))
      for (int k = 0; k < 3; ++k) in_.Take();
    delimiter_ = delimiter != '\0' ? delimiter : DelimiterOfHeader(in_, bounds);
  }

  CsvTable Table() {
    while (!AtEnd()) {
      if (SkipLineEnd()) continue;
      std::size_t column = 0;
      // The body runs once more after each delimiter, so "a,b," has three fields, the last one
      // empty.
      do {
        if (!table_.Cell(column++, line_)) return table_.Take();
        if (!(Peek('"') ? QuotedField() : PlainField())) return table_.Take();
      } while (Skip(delimiter_));
      SkipLineEnd();
      if (!table_.EndRow()) break;
    }
    return table_.Take();
  }

 private:
  // to_int_type gives 0 to 255, so no byte of the file, 0xFF included, is taken for End.
  bool Is(int k, char c) { return in_.At(k) == std::char_traits<char>::to_int_type(c); }
  bool AtEnd() { return in_.At(0) == Lookahead::End; }
  bool Peek(char c) { return Is(0, c); }
  bool Skip(char c) {
    if (!Peek(c)) return false;
    in_.Take();
    return true;
  }
  // A CR without LF counts as no line end and stays in the field as text.
  std::size_t LineEndLength() {
    if (Peek('\n')) return 1;
    return Peek('\r') && Is(1, '\n') ? 2 : 0;
  }
  bool AtFieldEnd() { return AtEnd() || Peek(delimiter_) || LineEndLength() > 0; }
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
      // The first quote is already taken; if another follows, that one is dropped and the first is
      // stored, so "a""b" reads as a"b. Otherwise the field is closed.
      if (c == '"' && !Skip('"')) break;
      // Line ends inside quotes are counted here, as SkipLineEnd never sees them.
      if (c == '\n') ++line_;
      if (!Put(c)) return false;
    }
    if (!AtFieldEnd()) return table_.Fail(line_, "text after the closing quote of a field");
    return true;
  }

  Lookahead in_;
  char delimiter_;
  int line_ = 1;
  TableBuilder table_;
};

}  // namespace

CsvTable ReadCsv(std::istream& in, const TableBounds& bounds, char delimiter) {
  return CsvScanner(in, bounds, delimiter).Table();
}
