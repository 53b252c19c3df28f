#pragma once
// A text in another character set read as UTF-8, through iconv, as a
// stream: a CSV from a Windows code page, Latin-1 or UTF-16 read as any
// other. A byte the set has no letter for stops the stream, the problem
// kept.

#include <iconv.h>

#include <streambuf>
#include <string>

class RecodedText : public std::streambuf {
 public:
  // from is any name iconv knows; a name it does not know is Problem().
  RecodedText(std::streambuf& source, const std::string& from);
  ~RecodedText() override;
  RecodedText(const RecodedText&) = delete;
  RecodedText& operator=(const RecodedText&) = delete;

  const std::string& Problem() const { return problem_; }

 protected:
  int_type underflow() override;

 private:
  std::streambuf& source_;
  std::string from_;
  iconv_t convert_;
  char in_[8192];
  std::size_t held_ = 0;  // bytes of in_ not yet converted
  bool ended_ = false;
  char out_[32768];
  std::string problem_;
};
