#pragma once
// UTF-8, one character at a time: what the terminal sends in a UTF-8
// locale, and what the companion tool reads and writes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Utf8Character {
  // Bytes taken: 0 when the text ends inside a character that may still
  // come whole; for malformed bytes, as many as belong to the bad form.
  std::size_t length;
  std::optional<char32_t> ch;  // nullopt for malformed bytes (overlong forms, surrogates)
};

// The character at the start of a non-empty text.
Utf8Character DecodeUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t ch);
