/*
 * Converts a source stream block by block: underflow fills in_, iconv turns it into UTF-8 in out_,
 * and the get area is set over the result. Once problem_ is set, by the constructor or by
 * underflow, no more is read.
 */
#include "csv/RecodedText.h"

#include <cerrno>
#include <cstring>

namespace {

const auto NoConversion = reinterpret_cast<iconv_t>(-1);

}  // namespace

RecodedText::RecodedText(std::streambuf& source, const std::string& from)
    : source_(source), from_(from), convert_(iconv_open("UTF-8", from.c_str())) {
  if (convert_ == NoConversion) problem_ = "iconv knows no character set called " + from;
  // An empty get area makes the first read call underflow.
  setg(out_, out_, out_);
}

RecodedText::~RecodedText() {
  if (convert_ != NoConversion) iconv_close(convert_);
}

RecodedText::int_type RecodedText::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  while (problem_.empty()) {
    if (!ended_ && held_ < sizeof in_) {
      const std::streamsize n =
          source_.sgetn(in_ + held_, static_cast<std::streamsize>(sizeof in_ - held_));
      if (n <= 0) ended_ = true;
      held_ += static_cast<std::size_t>(std::max<std::streamsize>(n, 0));
    }
    char* from = in_;
    std::size_t left = held_;
    char* to = out_;
    std::size_t room = sizeof out_;
    const std::size_t done = iconv(convert_, &from, &left, &to, &room);
    const int err = errno;
    // Bytes not yet converted move to the front, so that a character cut by the block's end, such
    // as half a UTF-16 unit, is completed by the next read.
    std::memmove(in_, from, left);
    held_ = left;
    if (done == static_cast<std::size_t>(-1) && err == EILSEQ)
      problem_ = "not text in " + from_;
    else if (done == static_cast<std::size_t>(-1) && err == EINVAL && ended_)
      problem_ = "not text in " + from_ + ": it ends within a character";
    // Text converted before a bad byte is still handed out; the stream ends at the following call.
    if (to > out_) {
      setg(out_, out_, to);
      return traits_type::to_int_type(*gptr());
    }
    if (ended_ && held_ == 0) break;
  }
  return traits_type::eof();
}
