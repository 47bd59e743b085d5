// UTF-8 decoding and encoding, the one of the program (text layout, text input, composite
// formats). A valid sequence is the shortest form of a code point up to U+10FFFF that is not a
// surrogate; anything else is malformed and counts byte by byte.
//
//   for (char32_t c : engine::DecodeUtf8(label)) ...            // malformed bytes -> U+FFFD
//   engine::Utf8Char ch = engine::DecodeUtf8At(text, i);          // ch.length 0: malformed
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// One decoded character: its code point and byte length (0 when the bytes are malformed).
struct Utf8Char {
  char32_t codePoint = 0;
  size_t length = 0;
};

// The character whose sequence starts at text[i] (i < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, size_t i);
// Every character, each malformed byte turned into U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Characters in the text, a malformed byte counting as one (as DecodeUtf8 shows it).
size_t Utf8Length(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
