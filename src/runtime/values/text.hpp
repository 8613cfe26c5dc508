#pragma once
// Texts as the suite stores them: UTF-8, with a capacity in characters, and trailing blanks that
// never count. Every function here is pure and thread-safe.

#include <cstddef>
#include <string>
#include <string_view>

namespace values {

// The text without its trailing blanks.
std::string_view clip(std::string_view text);

// Number of characters (code points) in a UTF-8 text. Broken bytes count one each.
std::size_t characterCount(std::string_view text);

// The longest prefix of `text` holding at most `characters` characters, never cut inside one.
std::string_view cutToCharacters(std::string_view text, std::size_t characters);

// The text as it is stored in a field of `capacity` characters: clipped, then cut.
std::string stored(std::string_view text, std::size_t capacity);

// Upper case for the letters a clerk types (ASCII and Latin-1 letters such as á, ñ, ü).
std::string upper(std::string_view text);

// Lower case without accents: the form in which description searches compare ("Ñandú" -> "nandu").
std::string fold(std::string_view text);

// The key by which descriptions sort as a clerk reads them: letters without regard to case or
// accents, "ñ" after "n" and before "o"; other characters as they are. Compared by byte, the keys
// give the order of the Spanish alphabet ("Ácido" among the a, "ñame" after every n).
std::string readingKey(std::string_view text);

// True when the bytes form valid UTF-8.
bool isValidUtf8(std::string_view text);

// Replaces every broken UTF-8 sequence by U+FFFD, so that a text read from outside can be shown.
std::string repairUtf8(std::string_view text);

// One character of a UTF-8 text: stores the code point that starts at byte `pos` in `codePoint`
// and returns its length in bytes; returns 0, leaving `codePoint` alone, for a broken, overlong
// or surrogate sequence. `pos` must be inside the text.
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint);

// Appends the UTF-8 bytes of `codePoint`.
void appendUtf8(char32_t codePoint, std::string& out);

// The text padded with blanks (or cut) to exactly `characters` characters.
std::string padRight(std::string_view text, std::size_t characters);

// Case-blind equality of clipped texts, the way the suite compares names and keys.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace values
