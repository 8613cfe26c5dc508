/*
 * Walks UTF-8 text one code point at a time and builds the cutting, padding, case mapping, sort
 * keys, checking and repair on that walk. The walks rest on decodeUtf8, which returns 0 for a
 * broken sequence; the validity check stops there, while the others step over one byte and go on.
 * Upper-casing, folding and the sort key share one loop that hands each decoded code point to a
 * small map, which appends its result to the output.
 */
#include "runtime/values/text.hpp"

#include <array>
#include <cstdint>

namespace values {

std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& codePoint) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    // The high bits of the lead byte give the length. A stray continuation byte (0x80 to 0xBF)
    // fits no pattern and gets 0.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Tested before the loop, so a sequence cut short by the end of the text is refused without
    // reading past it.
    if (len == 0 || pos + len > text.size()) return 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 91 starts as 0x03, then (0x03 << 6) | 0x11
        // gives 0xD1, "Ñ".
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so it is refused as overlong. Slot 0 is not read, since length 0 has already
    // returned.
    static constexpr std::array<char32_t, 5> minimum{0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return len;
}

// Expects a valid code point, such as decodeUtf8 yields; the range is not checked here.
void appendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

namespace {

// Applies `map` to every code point; broken bytes pass through untouched.
template <typename Map>
std::string mapCodePoints(std::string_view s, Map map) {
    std::string out;
    // None of the maps used below writes more bytes than it reads, so one reservation is enough.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        char32_t cp = 0;
        std::size_t len = decodeUtf8(s, pos, cp);
        if (len == 0) {
            out += s[pos++];
            continue;
        }
        map(cp, out);
        pos += len;
    }
    return out;
}

char32_t toUpper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // 0xF7 is the division sign; 32 below it lies the multiplication sign, not a capital. 0xFF
    // stays as it is, because its capital lies outside Latin-1.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;  // Latin-1 lower-case letters
    return cp;
}

// The base letter of a Latin-1 letter, in lower case; 0 when it has none.
char32_t baseLetter(char32_t cp) {
    static constexpr std::u32string_view from = U"ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÑñÇçÝýÿ";
    static constexpr std::u32string_view to = U"aaaaaaaaaaaaeeeeeeeeiiiiiiiioooooooooouuuuuuuunnccyyy";
    static_assert(from.size() == to.size(), "every accented letter needs its base letter");
    // The strings run in parallel, so a position in one serves for the other. Plain ASCII letters
    // are not listed and give 0, which is why callers handle them separately.
    auto at = from.find(cp);
    return at == std::u32string_view::npos ? 0 : to[at];
}

}  // namespace

std::string_view clip(std::string_view text) {
    auto end = text.find_last_not_of(' ');
    // The result is a view into the caller's bytes and must not outlive them. Only blanks are
    // dropped; a trailing tab stays.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

namespace {
// The bytes of the character at `pos`: a broken sequence counts as one character a byte.
std::size_t characterLength(std::string_view text, std::size_t pos) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) return 1;
    char32_t cp = 0;
    std::size_t len = decodeUtf8(text, pos, cp);
    return len == 0 ? 1 : len;
}
}  // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) pos += characterLength(text, pos);
    return count;
}

std::string_view cutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < characters; ++count)
        pos += characterLength(text, pos);
    return text.substr(0, pos);
}

std::string stored(std::string_view text, std::size_t capacity) {
    // Clipped again after the cut, which can expose a blank: "AB CD" with capacity 3 becomes "AB "
    // and is stored as "AB".
    return std::string{clip(cutToCharacters(clip(text), capacity))};
}

std::string upper(std::string_view text) {
    return mapCodePoints(text, [](char32_t cp, std::string& out) { appendUtf8(toUpper(cp), out); });
}

std::string fold(std::string_view text) {
    return mapCodePoints(text, [](char32_t cp, std::string& out) {
        if (char32_t base = baseLetter(cp)) {
            // Base letters are all ASCII, so one byte holds them.
            out += static_cast<char>(base);
        } else if (cp >= 'A' && cp <= 'Z') {
            out += static_cast<char>(cp + 32);
        } else {
            appendUtf8(cp, out);
        }
    });
}

std::string readingKey(std::string_view text) {
    return mapCodePoints(text, [](char32_t cp, std::string& out) {
        // "ñ" takes the place of "o", and every letter from "o" on moves one up to make room.
        if (cp == U'ñ' || cp == U'Ñ') {
            out += 'o';
            return;
        }
        char32_t letter = baseLetter(cp);
        if (!letter && cp >= 'A' && cp <= 'Z') letter = cp + 32;
        if (!letter && cp >= 'a' && cp <= 'z') letter = cp;
        if (!letter) {
            appendUtf8(cp, out);
            return;
        }
        // "n" stays, "ñ" has become "o", "o" becomes "p", and so on up to "z", which becomes "{",
        // the next byte value.
        out += static_cast<char>(letter >= 'o' ? letter + 1 : letter);
    });
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        std::size_t len = decodeUtf8(text, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string repairUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        std::size_t len = decodeUtf8(text, pos, cp);
        if (len == 0) {
            // One mark for each broken byte: a lone E2 82 at the end gives two.
            appendUtf8(0xFFFD, out);
            ++pos;
        } else {
            out.append(text.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string padRight(std::string_view text, std::size_t characters) {
    std::size_t pos = 0, count = 0;
    // The same walk as cutToCharacters, but the count is needed too: "añb" padded to 5 stops at
    // byte 4 with count 3, so two blanks follow.
    for (; pos < text.size() && count < characters; ++count) pos += characterLength(text, pos);
    std::string out;
    out.reserve(pos + characters - count);
    out.append(text.substr(0, pos));
    out.append(characters - count, ' ');
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // Accents still count: "ñandú " equals "ÑANDÚ" but not "nandu".
    return upper(clip(a)) == upper(clip(b));
}

}  // namespace values
