/*
 * Splits CSV text into records in one forward pass. Table() reads field after field, choosing
 * QuotedField or PlainField by the first character, and both stop at a comma, a line end or the
 * end of the text. A false from either means Fail has noted the problem in the table, and Table()
 * returns at once without the unfinished record.
 */
#include "csv/CsvReader.h"

namespace {

class CsvScanner {
 public:
  explicit CsvScanner(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
  }

  CsvTable Table() {
    while (!AtEnd()) {
      if (SkipLineEnd()) continue;
      CsvRecord record;
      // A comma always promises another field, so "a," gives two, the second empty.
      do {
        CsvField field{{}, line_};
        if (!(Peek('"') ? QuotedField(field.text) : PlainField(field.text))) return table_;
        record.push_back(std::move(field));
      } while (Skip(','));
      SkipLineEnd();
      table_.records.push_back(std::move(record));
    }
    return table_;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  bool Peek(char c) const { return !AtEnd() && text_[at_] == c; }
  bool Skip(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  std::size_t LineEndLength() const {
    if (Peek('\n')) return 1;
    // A CR counts only with an LF after it; alone it is ordinary text.
    return Peek('\r') && at_ + 1 < text_.size() && text_[at_ + 1] == '\n' ? 2 : 0;
  }
  bool AtFieldEnd() const { return AtEnd() || Peek(',') || LineEndLength() > 0; }
  bool SkipLineEnd() {
    const std::size_t n = LineEndLength();
    at_ += n;
    if (n > 0) ++line_;
    return n > 0;
  }

  bool Fail(int line, const char* problem) {
    table_.problem = problem;
    table_.problemLine = line;
    return false;
  }

  bool PlainField(std::string& into) {
    while (!AtFieldEnd()) {
      if (Peek('"')) return Fail(line_, "a quote inside a field that is not quoted");
      into += text_[at_++];
    }
    return true;
  }

  bool QuotedField(std::string& into) {
    // Kept because line_ will have run to the end of the text when a missing quote is noticed.
    const int begun = line_;
    ++at_;
    for (;;) {
      if (AtEnd()) return Fail(begun, "a quoted field that begins here never ends");
      const char c = text_[at_++];
      // A doubled quote is skipped as a pair and adds one: "a""b" in quotes reads as a"b.
      if (c == '"' && !Skip('"')) break;
      if (c == '\n') ++line_;
      into += c;
    }
    if (!AtFieldEnd()) return Fail(line_, "text after the closing quote of a field");
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  CsvTable table_;
};

}  // namespace

CsvTable ReadCsv(std::string_view text) { return CsvScanner(text).Table(); }
