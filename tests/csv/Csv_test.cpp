// CSV records as spreadsheets write them, read and written after RFC 4180.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csv/CsvReader.h"
#include "csv/CsvWriter.h"
#include "csv/TableBuilder.h"

namespace {

// Lets the tests pass a text where the reader wants a stream. The call inside has two arguments
// and goes to the reader's own overload, so this does not call itself.
CsvTable ReadCsv(const std::string& csv) {
  std::istringstream in(csv);
  return ReadCsv(in, CatalogueBounds(false));
}

using Texts = std::vector<std::string>;

// Each record's fields, each field as "line:text".
std::vector<Texts> Read(const std::string& csv) {
  // The reader's problem is dropped here, so a test that uses this has to check it separately.
  std::vector<Texts> records;
  for (const CsvRecord& record : ReadCsv(csv).records) {
    Texts fields;
    for (const CsvField& f : record) fields.push_back(std::to_string(f.line) + ":" + f.text);
    records.push_back(fields);
  }
  return records;
}

TEST(CsvReader, SplitsRecordsAndFields) {
  const struct {
    const char* name;
    std::string csv;
    std::vector<Texts> records;
  } cases[] = {
      {"crlf", "a,b\r\nc,d\r\n", {{"1:a", "1:b"}, {"2:c", "2:d"}}},
      {"lf without a last line end", "a,b\nc,d", {{"1:a", "1:b"}, {"2:c", "2:d"}}},
      {"byte order mark", "\xEF\xBB\xBFName\r\n", {{"1:Name"}}},
      {"empty fields", ",x,,\r\n", {{"1:", "1:x", "1:", "1:"}}},
      {"empty lines hold no record", "\r\na\r\n\n\r\nb\n", {{"2:a"}, {"5:b"}}},
      {"quoted comma and quotes",
       "\"a,b\",\"say \"\"hi\"\"\",\"\"\n",
       {{"1:a,b", "1:say \"hi\"", "1:"}}},
      {"line ends inside quotes",
       "\"one\ntwo\",\"three\r\nfour\",x\ny\n",
       {{"1:one\ntwo", "2:three\r\nfour", "3:x"}, {"4:y"}}},
      {"blanks kept", " a , b \n", {{"1: a ", "1: b "}}},
      {"a lone carriage return is a character", "a\rb\n", {{"1:a\rb"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCsv(c.csv).problem, "") << c.name;
    EXPECT_EQ(Read(c.csv), c.records) << c.name;
  }
}

TEST(CsvReader, NamesTheLineOfWhatIsNoCsv) {
  const struct {
    std::string csv;
    const char* problem;
    int line;
  } cases[] = {
      {"a\nb\"c\n", "a quote inside a field that is not quoted", 2},
      {"a\n\"b\"c\n", "text after the closing quote of a field", 2},
      {"a\n\"b\nc\nd", "a quoted field that begins here never ends", 2},
      {"\"a\nb\"x\n", "text after the closing quote of a field", 2},
  };
  for (const auto& c : cases) {
    const CsvTable t = ReadCsv(c.csv);
    EXPECT_EQ(t.problem, c.problem) << c.csv;
    EXPECT_EQ(t.problemLine, c.line) << c.csv;
  }
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBack) {
  const Texts fields = {"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r", " blank "};
  const std::string line = CsvLine(fields);
  // Blanks at the ends need no quotes, but a lone carriage return does. The record itself ends in
  // CR LF.
  EXPECT_EQ(line, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\r\", blank \r\n");
  // Written twice, so that a quoted line end taken for the end of a record, or a record end that
  // is missed, changes the count of 2.
  const CsvTable back = ReadCsv(line + line);
  ASSERT_EQ(back.records.size(), 2U);
  for (const CsvRecord& record : back.records) {
    Texts texts;
    for (const CsvField& f : record) texts.push_back(f.text);
    EXPECT_EQ(texts, fields);
  }
}

}  // namespace
