/*
 * Turns picture notation into a Picture and shows numbers, texts, dates and times under one.
 * Picture::parse checks sizes and styles as it fills the private fields, so the formatters use
 * them without testing again. format() chooses a formatter by the picture's kind; under number and
 * pattern pictures a value first becomes decimal digits, and rounding, sign and blank-when-zero
 * are decided on those. fits() measures what format() returns, and width() measures a sample date
 * or time through the same formatters. No state is kept between calls.
 */
#include "runtime/values/picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/values/picture_detail.hpp"
#include "runtime/values/text.hpp"

namespace values {
namespace {

using detail::dateStyle;
using detail::DateStyle;
using detail::isDigit;
using detail::kDateStyles;
using detail::kMonthNames;
using detail::lower;
using detail::Order;
using detail::trim;

constexpr int kMaxNumberSize = 255;
constexpr int kMaxDecimals = 30;
constexpr int kMaxTextSize = 65535;

// Reads the digits at `pos` as a number, at most `maxDigits` of them; -1 when there are none.
int readDigits(std::string_view s, std::size_t& pos, int maxDigits = 9) {
    int value = -1;
    // Nine digits at most keep the value within an int. Digits past the limit stay unread at
    // `pos`, so "@s1234567890" leaves a "0" behind and parse() refuses it.
    for (int n = 0; pos < s.size() && isDigit(s[pos]) && n < maxDigits; ++n, ++pos) {
        value = (value < 0 ? 0 : value * 10) + (s[pos] - '0');
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double

// A number as the decimal digits it is shown with: the shortest text that reads back as the same
// double, rounded half away from zero. Rounding that text, not the binary value, is what makes
// 2.005 round up as the clerk expects.
struct Digits {
    bool negative = false;
    std::string whole;     // no leading zeros, "0" for less than one
    std::string fraction;  // exactly the requested number of decimals
    bool isZero() const { return whole == "0" && fraction.find_first_not_of('0') == std::string::npos; }
};

// `value` must be finite, which both callers test first. With `decimals` 0 the fraction comes back
// empty.
Digits digitsOf(double value, int decimals) {
    // Wide enough for the longest fixed form of any double (about 330 characters).
    std::array<char, 512> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string_view text{buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};

    Digits d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    auto point = text.find('.');
    d.whole = std::string{text.substr(0, point)};
    std::string fraction =
        point == std::string_view::npos ? std::string{} : std::string{text.substr(point + 1)};
    // The first dropped digit alone decides, which rounds half away from zero because the sign was
    // set aside above. It has to be read before the resize below cuts it off: 2.005 with two
    // decimals has the fraction "005", and its third digit rounds up.
    bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    d.fraction = fraction;
    if (roundUp) {
        // Carry through the decimals, then the whole part, adding a digit when all were nines.
        std::string all = d.whole + d.fraction;
        // 2.005 arrives as "200", becomes "201" and splits into "2" and "01". 9.995 arrives as
        // "999", turns to "000", gains a leading 1 and splits into "10" and "00".
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0 && all[i] == '9'; --i) all[i] = '0';
        if (i < 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[i];
        }
        d.whole = all.substr(0, all.size() - decimals);
        d.fraction = all.substr(all.size() - decimals);
    }
    auto firstNonZero = d.whole.find_first_not_of('0');
    d.whole = firstNonZero == std::string::npos ? "0" : d.whole.substr(firstNonZero);
    if (d.isZero()) d.negative = false;
    return d;
}

// Takes digits without a sign, because a comma goes wherever the digits left are a multiple of
// three: "1234567" has six left at index 1 and three at index 4, giving "1,234,567".
std::string grouped(const std::string& whole) {
    std::string out;
    out.reserve(whole.size() + whole.size() / 3);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string hashes(const Picture& p) {
    return std::string(std::max<std::size_t>(width(p), 1), '#');
}

// For a date or time picture width() formats a sample that is not null, so formatDate and
// formatTime can call this for a null value without endless recursion.
std::string blanks(const Picture& p) {
    return std::string(width(p), ' ');
}

// Counts characters, not bytes, so accented text still lines up. A text that is already long
// enough comes back uncut.
std::string padLeft(std::string text, std::size_t characters, char fill = ' ') {
    std::size_t count = characterCount(text);
    if (count < characters) text.insert(0, characters - count, fill);
    return text;
}

// A number with no picture: its shortest exact form, without grouping ("12.5", "-3", "0").
std::string plainNumber(double value) {
    if (!std::isfinite(value)) return "#";
    if (value == 0) return "0";  // also for -0
    std::array<char, 512> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return std::string{buffer.data(), result.ptr};
}

std::string formatNumber(const Picture& p, double value) {
    if (!std::isfinite(value)) return hashes(p);
    Digits d = digitsOf(value, p.decimals());
    // Tested after rounding, so 0.004 under "@n6.2b" is blank rather than "0.00".
    if (p.blankWhenZero() && d.isZero()) return blanks(p);
    std::string body = p.zeroFilled() ? d.whole : grouped(d.whole);
    if (p.decimals() > 0) body += '.' + d.fraction;
    std::string sign = d.negative ? "-" : "";
    std::size_t size = static_cast<std::size_t>(p.size());
    // The sign goes before the zeros and takes one of the N positions. When sign and digits
    // already fill N, no zeros are added and the text may be wider than the picture.
    if (p.zeroFilled()) {
        std::size_t used = sign.size() + body.size();
        return sign + std::string(used < size ? size - used : 0, '0') + body;
    }
    return padLeft(sign + body, size);
}

// Rounds to a whole number and deals its digits to the "#" and "<" positions from left to right.
// Under "Pagina <<<#" the number 12 becomes "0012" and shows as "Pagina   12".
std::string formatPattern(const Picture& p, double value) {
    if (!std::isfinite(value)) return hashes(p);
    Digits d = digitsOf(value, 0);
    if (p.blankWhenZero() && d.isZero()) return blanks(p);
    const std::string& pattern = p.pattern();
    std::size_t positions = 0;
    for (char c : pattern) positions += c == '#' || c == '<';
    std::string digits = d.whole;
    if (digits.size() < positions) digits.insert(0, positions - digits.size(), '0');
    // Digits beyond the positions go in front of the first one: the number is shown whole.
    std::size_t extra = digits.size() - positions;

    std::string out;
    std::size_t next = 0;
    bool leading = true;
    bool blankBefore = false;  // the last character is a digit position left blank
    for (char c : pattern) {
        if (c != '#' && c != '<') {
            out += c;
            // A literal ends the run of blanks, so the minus sign below cannot erase a character
            // of the pattern.
            blankBefore = false;
            continue;
        }
        // The first position also takes the surplus: 12345 in four positions has one digit extra,
        // so the first prints "12" and the others 3, 4 and 5.
        std::size_t take = next == 0 ? extra + 1 : 1;
        for (std::size_t i = 0; i < take; ++i, ++next) {
            char digit = digits[next];
            // The last digit is shown even under "<", so zero under "<<<" is two blanks and "0".
            bool last = next + 1 == digits.size();
            if (leading && digit == '0' && c == '<' && !last) {
                out += ' ';
                blankBefore = true;
                continue;
            }
            if (leading && d.negative) {
                // The minus sign takes the blank before the first digit when there is one.
                if (blankBefore) out.pop_back();
                // With no blank to replace, the text grows by one: -5 under "##" is "-05", and
                // fits() returns false.
                out += '-';
            }
            leading = false;
            out += digit;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Dates and times

// Two digits; the first one, when it is a zero, becomes `fill`.
std::string twoDigits(unsigned value, char fill) {
    std::string out{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
    if (out[0] == '0') out[0] = fill;
    return out;
}

std::string yearText(int year, int digits) {
    std::string out = std::to_string(year);
    if (digits == 2) return out.substr(out.size() - 2);
    return padLeft(out, 4, '0');
}

// The result is not padded to width() when a month name is short: under "@d4" the width is 19, but
// "mayo 05, 2026" has 13 characters.
std::string formatDate(const Picture& p, Date date) {
    if (date.isNull()) return blanks(p);
    const DateStyle& s = dateStyle(p);
    char fill = p.zeroFilled() || !s.separated ? '0' : ' ';
    std::string year = yearText(date.year(), s.yearDigits);
    if (s.monthName != 0) {
        std::string month{kMonthNames[date.month() - 1]};
        if (s.monthName == 3) month.resize(3);
        std::string day = twoDigits(date.dayOfMonth(), '0');
        if (s.order == Order::MonthDayYear) return month + ' ' + day + ", " + year;
        return twoDigits(date.dayOfMonth(), fill) + ' ' + month + ' ' + year;
    }
    std::string sep = s.separated ? std::string(1, p.separator()) : std::string{};
    switch (s.order) {
        case Order::DayMonthYear:
            return twoDigits(date.dayOfMonth(), fill) + sep + twoDigits(date.month(), '0') + sep + year;
        case Order::MonthDayYear:
            return twoDigits(date.month(), fill) + sep + twoDigits(date.dayOfMonth(), '0') + sep + year;
        case Order::YearMonthDay:
            return year + sep + twoDigits(date.month(), '0') + sep + twoDigits(date.dayOfMonth(), '0');
        case Order::MonthYear:
            return twoDigits(date.month(), fill) + sep + year;
        case Order::YearMonth:
            return year + sep + twoDigits(date.month(), '0');
    }
    return {};
}

// This and the next two functions encode the time styles of picture.hpp. A new style has to be
// reflected in each of them and in the limit of 6 in parse().
bool timeHasSeconds(int style) {
    return style >= 4;
}
bool timeIsSeparated(int style) {
    return style != 2 && style != 5;
}
bool timeHasMeridiem(int style) {
    return style == 3 || style == 6;
}

std::string formatTime(const Picture& p, Time time) {
    if (time.isNull()) return blanks(p);
    int style = p.style();
    unsigned hours = time.hours();
    std::string meridiem;
    if (timeHasMeridiem(style)) {
        // AM or PM is taken from the 24-hour value, so it is set before `hours` is reduced. Hour 0
        // becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
        meridiem = hours < 12 ? "AM" : "PM";
        hours = hours % 12 == 0 ? 12 : hours % 12;
    }
    bool separated = timeIsSeparated(style);
    // Styles 2 and 5 run together, so their hour takes a zero even without the "0" flag: 9:05 is
    // "0905".
    char fill = p.zeroFilled() || !separated ? '0' : ' ';
    std::string sep = separated ? std::string(1, p.separator()) : std::string{};
    std::string out = twoDigits(hours, fill) + sep + twoDigits(time.minutes(), '0');
    if (timeHasSeconds(style)) out += sep + twoDigits(time.seconds(), '0');
    return out + meridiem;
}

// A stored number (day number, time value) as a date or time; out of range is null.
std::int32_t storedNumber(double value) {
    // The range is tested before rounding, so 0.9 is null rather than 1, and the upper limit makes
    // the rounded value fit 32 bits. 4.5 becomes 5.
    if (!std::isfinite(value) || value < 1 || value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(std::llround(value));
}

// ---------------------------------------------------------------------------------------------
// Picture text

std::optional<Picture> failed() {
    return std::nullopt;
}

}  // namespace

// Reads the picture text. Member so that it can fill the private fields.
std::optional<Picture> Picture::parse(std::string_view text) {
    Picture p;
    p.text_ = std::string{text};
    std::string_view s = text;
    if (!s.empty() && s.front() == '@') s.remove_prefix(1);
    if (s.empty()) {
        if (!text.empty()) return failed();  // a lone "@"
        return p;
    }
    char letter = lower(s.front());
    s.remove_prefix(1);

    if (letter == 'p') {
        // "@p<pattern>p", perhaps followed by "b".
        if (s.size() >= 2 && lower(s.back()) == 'b' && lower(s[s.size() - 2]) == 'p') {
            p.blankWhenZero_ = true;
            s.remove_suffix(1);
        }
        // Only the end of the text is examined, since the pattern may itself contain "p" or "b".
        // "@p##pb" gives the pattern "##" with blank when zero, while "@p##" lacks the closing "p"
        // and fails.
        if (s.empty() || lower(s.back()) != 'p') return failed();
        s.remove_suffix(1);
        if (s.empty()) return failed();
        p.kind_ = Kind::Pattern;
        p.pattern_ = std::string{s};
        return p;
    }

    std::size_t pos = 0;
    // Called last by the number, date and time cases. It takes an optional "b" and reports whether
    // everything has been read, so leftover text makes the picture malformed.
    auto blankSuffix = [&] {
        if (pos < s.size() && lower(s[pos]) == 'b') {
            p.blankWhenZero_ = true;
            ++pos;
        }
        return pos == s.size();
    };

    switch (letter) {
        case 's': {
            p.kind_ = Kind::Text;
            p.size_ = readDigits(s, pos);
            // The lower bound also catches the -1 that readDigits returns for no digits. Text
            // pictures take no "b", so the digits must reach the end.
            if (p.size_ < 1 || p.size_ > kMaxTextSize || pos != s.size()) return failed();
            return p;
        }
        case 'n': {
            p.kind_ = Kind::Number;
            if (pos < s.size() && s[pos] == '-') {
                p.sign_ = true;
                ++pos;
            }
            // A zero is the fill flag only when another digit follows: "@n015.2" has size 15,
            // while "@n0" keeps its zero as the size and is refused below. The sign is read first,
            // so "@n-015.2" parses and "@n0-15.2" does not.
            if (pos + 1 < s.size() && s[pos] == '0' && isDigit(s[pos + 1])) {
                p.zeroFill_ = true;
                ++pos;
            }
            p.size_ = readDigits(s, pos);
            if (p.size_ < 1 || p.size_ > kMaxNumberSize) return failed();
            if (pos < s.size() && s[pos] == '.') {
                ++pos;
                p.decimals_ = readDigits(s, pos);
                if (p.decimals_ < 0 || p.decimals_ > kMaxDecimals) return failed();
            }
            if (!blankSuffix()) return failed();
            return p;
        }
        case 'd':
        case 't': {
            p.kind_ = letter == 'd' ? Kind::Date : Kind::Time;
            if (pos + 1 < s.size() && s[pos] == '0' && isDigit(s[pos + 1])) {
                p.zeroFill_ = true;
                ++pos;
            }
            // Two digits at most, so "@d123" reads style 12 and fails on the leftover "3".
            p.style_ = readDigits(s, pos, 2);
            int styles = letter == 'd' ? static_cast<int>(kDateStyles.size()) : 6;
            if (p.style_ < 1 || p.style_ > styles) return failed();
            p.separator_ = letter == 'd' ? '/' : ':';
            if (pos < s.size()) {
                switch (s[pos]) {
                    case '.':
                    case '-':
                    case '/':
                    case ':':
                        p.separator_ = s[pos++];
                        break;
                    case '_':
                        p.separator_ = ' ';
                        ++pos;
                        break;
                    // Left for blankSuffix(), which accepts "b" and refuses the rest, so "@d6b"
                    // keeps the default separator.
                    default:
                        break;
                }
            }
            if (!blankSuffix()) return failed();
            return p;
        }
        default:
            return failed();
    }
}

Picture::Picture(std::string_view text) {
    auto parsed = parse(text);
    if (!parsed) throw std::invalid_argument("picture mal formada: " + std::string{text});
    *this = std::move(*parsed);
}

std::size_t width(const Picture& p) {
    switch (p.kind()) {
        case Picture::Kind::Plain:
            return 0;
        case Picture::Kind::Text:
        case Picture::Kind::Number:
            return static_cast<std::size_t>(p.size());
        case Picture::Kind::Date:
            // The widest month name is September's.
            return characterCount(formatDate(p, Date::fromYmd(2000, 9, 28)));
        case Picture::Kind::Time:
            return formatTime(p, Time::fromHms(12, 0, 0)).size();
        case Picture::Kind::Pattern:
            return characterCount(p.pattern());
    }
    return 0;
}

// 1234 under "@n4" shows as "1,234", five characters, and does not fit.
bool fits(const Picture& p, double value) {
    if (p.kind() == Picture::Kind::Plain) return true;
    return characterCount(format(p, value)) <= width(p);
}

std::string format(const Picture& p, double value) {
    switch (p.kind()) {
        case Picture::Kind::Plain:
            return plainNumber(value);
        case Picture::Kind::Text: {
            // A number is never cut, not even under a text picture.
            std::string plain = plainNumber(value);
            return plain.size() < width(p) ? padRight(plain, width(p)) : plain;
        }
        case Picture::Kind::Number:
            return formatNumber(p, value);
        case Picture::Kind::Date:
            return formatDate(p, Date{storedNumber(value)});
        case Picture::Kind::Time:
            return formatTime(p, Time{storedNumber(value)});
        case Picture::Kind::Pattern:
            return formatPattern(p, value);
    }
    return {};
}

std::string format(const Picture& p, std::string_view text) {
    switch (p.kind()) {
        case Picture::Kind::Plain:
            return std::string{text};
        case Picture::Kind::Text:
            return padRight(text, width(p));
        case Picture::Kind::Number:
        case Picture::Kind::Pattern: {
            // Read under a plain picture so that sign, decimals and width cannot refuse the
            // number; `p` only formats it. An empty text reads as zero. A text that is no number
            // is right-aligned and never cut.
            if (auto number = parseNumber(Picture{}, text)) return format(p, *number);
            return padLeft(std::string{text}, width(p));
        }
        case Picture::Kind::Date: {
            std::string_view t = trim(text);
            if (t.empty()) return blanks(p);
            if (auto date = Date::fromIso(t)) return formatDate(p, *date);
            return padRight(text, width(p));
        }
        case Picture::Kind::Time:
            return trim(text).empty() ? blanks(p) : padRight(text, width(p));
    }
    return {};
}

std::string format(const Picture& p, Date date) {
    if (p.kind() == Picture::Kind::Date) return formatDate(p, date);
    // A null date has day number 0 here, so it shows as zero under "@n6" and as blanks under
    // "@n6b".
    return format(p, static_cast<double>(date.day()));
}

std::string format(const Picture& p, Time time) {
    if (p.kind() == Picture::Kind::Time) return formatTime(p, time);
    return format(p, static_cast<double>(time.value()));
}

}  // namespace values
