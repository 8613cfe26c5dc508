/*
 * Translates text between UTF-8 and Windows-1252 through one table for bytes 0x80 to 0x9F, read by
 * index in one direction and searched in the other. The writer encodes each line with it and hands
 * the bytes to its replacing file.
 */
#include "runtime/files/cp1252.hpp"

#include <array>
#include <cstdint>

#include "runtime/values/text.hpp"

namespace files {
namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the upper half is Latin-1 as it is.
constexpr std::array<char16_t, 32> upperControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a code point, or '?' when Windows-1252 has none.
char byteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // The index found is the offset from 0x80: U+20AC is entry 0 and gives byte 0x80, U+0178 is
    // entry 31 and gives 0x9F.
    for (std::size_t i = 0; i < upperControls.size(); ++i) {
        if (upperControls[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string toCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = 0;
        std::size_t len = values::decodeUtf8(utf8, pos, cp);
        if (len == 0) {
            out += '?';
            // A broken sequence has length 0, so without this step the loop would never end.
            ++pos;
        } else {
            out += byteOf(cp);
            pos += len;
        }
    }
    return out;
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        values::appendUtf8(b >= 0x80 && b < 0xA0 ? char32_t{upperControls[b - 0x80]} : char32_t{b}, out);
    }
    return out;
}

void Cp1252Writer::line(std::string_view utf8) {
    encoded_ = toCp1252(utf8);
    // Runs before the line's own CR LF is added, which it would otherwise blank out too.
    for (char& c : encoded_) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    encoded_ += "\r\n";
    file_.write(encoded_);
}

}  // namespace files
