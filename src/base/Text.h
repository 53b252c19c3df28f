#pragma once
// A length-prefixed byte string of at most Max characters, laid out as one
// length byte followed by Max character bytes: the form every text of the
// catalogue files and help file has.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t Max>
struct Text {
  static_assert(Max > 0 && Max < 256);
  static constexpr std::size_t MaxLength = Max;

  std::uint8_t length = 0;
  char chars[Max] = {};

  // A file may hold any length byte; every reader stops at the maximum.
  std::size_t size() const { return std::min<std::size_t>(length, Max); }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return {chars, size()}; }

  // Writes the length and the new characters only: the bytes behind keep
  // what an earlier, longer value left there.
  void assign(std::string_view value) {
    const std::size_t n = std::min(value.size(), Max);
    std::copy_n(value.data(), n, chars);  // memcpy must not get an empty view's null
    length = static_cast<std::uint8_t>(n);
  }
  void clear() { length = 0; }

  bool operator==(std::string_view other) const { return view() == other; }
};

// A text variable held elsewhere, for operations that edit any text.
class TextRef {
 public:
  template <std::size_t Max>
  TextRef(Text<Max>& text)  // NOLINT: a view, like std::span
      : length_(&text.length), chars_(text.chars), max_(Max) {}

  std::size_t max() const { return max_; }
  std::string_view view() const { return {chars_, std::min<std::size_t>(*length_, max_)}; }
  void assign(std::string_view value) {
    const std::size_t n = std::min(value.size(), max_);
    std::copy_n(value.data(), n, chars_);
    *length_ = static_cast<std::uint8_t>(n);
  }

 private:
  std::uint8_t* length_;
  char* chars_;
  std::size_t max_;
};
