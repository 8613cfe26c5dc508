/*
 * Measures text from built-in letter widths, and cuts or wraps it to a width given in thousandths
 * of an inch. A Font is first reduced to an Advances, which gives the width of one character in
 * 2048ths of the em; units() adds these up as whole numbers, and toThousandths() converts the sum
 * at the very end. Cutting and wrapping go the other way: they turn the width into a room in
 * units, rounded down, and compare running sums with it.
 */
#include "runtime/report/metrics.hpp"

#include <cmath>
#include <cstdint>

#include "runtime/values/text.hpp"

namespace report {
namespace {

// Advance widths of Liberation Sans (as wide as Arial), in 2048ths of the em: characters 32 to
// 126, then 160 to 255, then the few beyond Latin-1 that Spanish texts use.
constexpr std::uint16_t kRegular[] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196,  // 126
    569,  682,  1139, 1139, 1139, 1139, 532,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1100, 569,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024,  // 255
    2048, 455,  455,  682,  682,  717,  2048, 1139,
};
constexpr std::uint16_t kBold[] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196,  // 126
    569,  682,  1139, 1139, 1139, 1139, 573,  1139, 682,  1509, 758,  1139, 1196, 682,  1509, 1131,
    819,  1124, 682,  682,  682,  1180, 1139, 569,  682,  682,  748,  1139, 1708, 1708, 1708, 1251,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 569,  569,  569,  569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139, 569,  569,  569,  569,
    1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139,  // 255
    2048, 569,  569,  1024, 1024, 717,  2048, 1139,
};
// 95 widths for 32 to 126, 96 for 160 to 255 and 8 beyond make 199. advance() indexes the tables
// with no check of its own, so a width lost or added while editing must stop the build.
static_assert(sizeof kRegular / sizeof kRegular[0] == 199 && sizeof kBold / sizeof kBold[0] == 199);
constexpr char32_t kBeyond[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026};
constexpr int kUnits = 2048;
constexpr int kFixed = 1229;  // a fixed-width font's letters, 0.6 of the em

// Looks for the words anywhere in the name, minding case: "Courier New" is fixed-width, "courier
// new" is not.
bool fixedWidth(const Font& font) {
    return font.family.find("Courier") != std::string::npos || font.family.find("Mono") != std::string::npos;
}

int advance(char32_t c, bool bold) {
    const std::uint16_t* table = bold ? kBold : kRegular;
    // 'A' is 65, so entry 33: 1366 units in regular, 1479 in bold.
    if (c >= 32 && c <= 126) return table[c - 32];
    // The second block follows the 95 widths of the first, with 127 to 159 left out: 'é' is 233,
    // so entry 95 + 73 = 168, 1139 units.
    if (c >= 160 && c <= 255) return table[95 + (c - 160)];
    for (std::size_t i = 0; i < std::size(kBeyond); ++i)
        if (kBeyond[i] == c) return table[191 + i];
    if (c == 0x20AC) return 1139;  // €
    // Control characters, such as a tab, take no room.
    if (c < 32) return 0;
    return 1139;  // anything else: as wide as a digit
}

// Decodes one character of UTF-8 at `i` and moves past it; a broken byte counts as one character.
char32_t next(std::string_view text, std::size_t& i) {
    char32_t c = 0xFFFD;
    std::size_t length = values::decodeUtf8(text, i, c);
    // Moving by at least one byte is what lets the callers' loops end on broken text.
    i += length == 0 ? 1 : length;
    return c;
}

// What a character's width depends on, read from the font once per text rather than per character.
struct Advances {
    explicit Advances(const Font& font) : fixed{fixedWidth(font)}, bold{font.bold} {}
    int operator()(char32_t c) const {
        // Bold does not widen a fixed-width font, and control characters stay at 0 as in
        // advance().
        if (fixed) return c < 32 ? 0 : kFixed;
        return advance(c, bold);
    }
    bool fixed, bold;
};

// Width in 2048ths of the em, so that sums do not gather rounding.
long units(const Advances& charUnits, std::string_view text) {
    long total = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // A byte below 0x80 is a whole character in UTF-8, so plain letters skip the decoder.
        if (byte < 0x80) {
            total += charUnits(byte);
            ++i;
        } else {
            total += charUnits(next(text, i));
        }
    }
    return total;
}

long units(const Font& font, std::string_view text) {
    return units(Advances{font}, text);
}

// The em in thousandths of an inch, a point being 1/72 inch: 8 points give 111.11.
double em(const Font& font) {
    return font.points * 1000.0 / 72.0;
}

// Rounds up, so that a box of this width holds the text: a regular "A" of 8 points is 1366 *
// 111.11 / 2048 = 74.11, given as 75.
int toThousandths(const Font& font, long u) {
    return static_cast<int>(std::ceil(static_cast<double>(u) * em(font) / kUnits));
}

}  // namespace

int textWidth(const Font& font, std::string_view text) {
    return toThousandths(font, units(font, text));
}

int lineHeight(const Font& font) {
    // Lines stand 1.15 em apart: 8 points give 127.8, rounded to 128.
    return static_cast<int>(std::lround(em(font) * 1.15));
}

std::string cutToWidth(const Font& font, std::string_view text, int width) {
    // This comes before any room is set aside for the ellipsis, or a text that just fits would
    // lose its end.
    if (textWidth(font, text) <= width) return std::string{text};
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    const Advances charUnits{font};
    // The ellipsis is paid for first and the letters share what is left. A width smaller than the
    // ellipsis makes the room negative: the first character then overflows at once and the result
    // is the ellipsis alone.
    long room = static_cast<long>(std::floor(width * kUnits / em(font))) - units(charUnits, kEllipsis);
    long used = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        used += charUnits(next(text, i));
        if (used > room) break;
        // Moves only past a whole character that fits, so the cut falls between characters even
        // where one takes several bytes.
        end = i;
    }
    std::string out{values::clip(text.substr(0, end))};
    return out + std::string{kEllipsis};
}

std::vector<std::string> wrapText(const Font& font, std::string_view text, int width) {
    std::vector<std::string> lines;
    const Advances charUnits{font};
    // A 10-point font and a width of 1000 give 14745 units: twelve digits of 1139 (13668) fit, a
    // thirteenth does not. For a width of zero or less 1 is kept, so that an empty paragraph still
    // fits below.
    long room = std::max(1L, static_cast<long>(std::floor(width * kUnits / em(font))));
    std::size_t paragraphStart = 0;
    // With <= an empty text gives one empty line, and a text that ends in a line break gives an
    // empty last line.
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        // Takes off what a CR LF line ending leaves before the '\n'.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        // Greedy filling: the line holds what fits; it breaks after the last blank that fits,
        // or inside the word when no blank does.
        std::size_t lineStart = 0;
        while (true) {
            std::string_view rest = paragraph.substr(lineStart);
            if (units(charUnits, rest) <= room) {
                lines.emplace_back(values::clip(rest));
                break;
            }
            // With room 4423 (10 points regular, width 300) and "uno dos", "uno" takes 3417, the
            // blank brings 3986 and the "d" 5125, too much. The last blank is at 3, so this line
            // is "uno" and "dos" starts the next.
            long used = 0;
            std::size_t fitEnd = 0, lastBlank = std::string_view::npos;
            for (std::size_t i = 0; i < rest.size();) {
                std::size_t at = i;
                char32_t c = next(rest, i);
                if (c == ' ') lastBlank = at;  // a blank that overflows still ends the line well
                used += charUnits(c);
                if (used > room) break;
                fitEnd = i;
            }
            if (fitEnd == 0) next(rest, fitEnd);  // one character wider than the line: it goes alone
            // A blank at 0, from an indented paragraph, is no place to break: a cut of 0 would
            // never move on. fitEnd is at least one character by now, so every turn takes
            // something off the paragraph.
            std::size_t cut = lastBlank != std::string_view::npos && lastBlank > 0 ? lastBlank : fitEnd;
            lines.emplace_back(values::clip(rest.substr(0, cut)));
            lineStart += cut;
            while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') ++lineStart;
            // Only blanks followed the cut, and they get no line of their own.
            if (lineStart >= paragraph.size()) break;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace report
