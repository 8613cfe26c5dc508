#include "runtime/values/picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"

namespace values {
namespace {

constexpr int kMaxNumberSize = 255;
constexpr int kMaxDecimals = 30;
constexpr int kMaxTextSize = 65535;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

std::string_view trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Reads the digits at `pos` as a number, at most `maxDigits` of them; -1 when there are none.
int readDigits(std::string_view s, std::size_t& pos, int maxDigits = 9) {
    int value = -1;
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
    bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    d.fraction = fraction;
    if (roundUp) {
        // Carry through the decimals, then the whole part, adding a digit when all were nines.
        std::string all = d.whole + d.fraction;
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

std::string blanks(const Picture& p) {
    return std::string(width(p), ' ');
}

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
    if (p.blankWhenZero() && d.isZero()) return blanks(p);
    std::string body = p.zeroFilled() ? d.whole : grouped(d.whole);
    if (p.decimals() > 0) body += '.' + d.fraction;
    std::string sign = d.negative ? "-" : "";
    std::size_t size = static_cast<std::size_t>(p.size());
    if (p.zeroFilled()) {
        std::size_t used = sign.size() + body.size();
        return sign + std::string(used < size ? size - used : 0, '0') + body;
    }
    return padLeft(sign + body, size);
}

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
            blankBefore = false;
            continue;
        }
        std::size_t take = next == 0 ? extra + 1 : 1;
        for (std::size_t i = 0; i < take; ++i, ++next) {
            char digit = digits[next];
            bool last = next + 1 == digits.size();
            if (leading && digit == '0' && c == '<' && !last) {
                out += ' ';
                blankBefore = true;
                continue;
            }
            if (leading && d.negative) {
                // The minus sign takes the blank before the first digit when there is one.
                if (blankBefore) out.pop_back();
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

constexpr std::array<std::string_view, 12> kMonthNames{"enero",      "febrero", "marzo",     "abril",
                                                       "mayo",       "junio",   "julio",     "agosto",
                                                       "septiembre", "octubre", "noviembre", "diciembre"};

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay, MonthYear, YearMonth };

struct DateStyle {
    Order order;
    int yearDigits;  // 2 or 4
    int monthName;   // 0 digits, 3 abbreviated, 9 full
    bool separated;
};

constexpr std::array<DateStyle, 16> kDateStyles{{
    {Order::MonthDayYear, 2, 0, true},
    {Order::MonthDayYear, 4, 0, true},
    {Order::MonthDayYear, 4, 3, true},
    {Order::MonthDayYear, 4, 9, true},
    {Order::DayMonthYear, 2, 0, true},
    {Order::DayMonthYear, 4, 0, true},
    {Order::DayMonthYear, 2, 3, true},
    {Order::DayMonthYear, 4, 3, true},
    {Order::YearMonthDay, 2, 0, true},
    {Order::YearMonthDay, 4, 0, true},
    {Order::YearMonthDay, 2, 0, false},
    {Order::YearMonthDay, 4, 0, false},
    {Order::MonthYear, 2, 0, true},
    {Order::MonthYear, 4, 0, true},
    {Order::YearMonth, 2, 0, true},
    {Order::YearMonth, 4, 0, true},
}};

const DateStyle& dateStyle(const Picture& p) {
    return kDateStyles[p.style() - 1];
}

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
        meridiem = hours < 12 ? "AM" : "PM";
        hours = hours % 12 == 0 ? 12 : hours % 12;
    }
    bool separated = timeIsSeparated(style);
    char fill = p.zeroFilled() || !separated ? '0' : ' ';
    std::string sep = separated ? std::string(1, p.separator()) : std::string{};
    std::string out = twoDigits(hours, fill) + sep + twoDigits(time.minutes(), '0');
    if (timeHasSeconds(style)) out += sep + twoDigits(time.seconds(), '0');
    return out + meridiem;
}

// A stored number (day number, time value) as a date or time; out of range is null.
std::int32_t storedNumber(double value) {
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
        if (s.empty() || lower(s.back()) != 'p') return failed();
        s.remove_suffix(1);
        if (s.empty()) return failed();
        p.kind_ = Kind::Pattern;
        p.pattern_ = std::string{s};
        return p;
    }

    std::size_t pos = 0;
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
            if (p.size_ < 1 || p.size_ > kMaxTextSize || pos != s.size()) return failed();
            return p;
        }
        case 'n': {
            p.kind_ = Kind::Number;
            if (pos < s.size() && s[pos] == '-') {
                p.sign_ = true;
                ++pos;
            }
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
    return format(p, static_cast<double>(date.day()));
}

std::string format(const Picture& p, Time time) {
    if (p.kind() == Picture::Kind::Time) return formatTime(p, time);
    return format(p, static_cast<double>(time.value()));
}

// ---------------------------------------------------------------------------------------------
// Entry

namespace {

// The typed number as plain digits ("-1234.50"), or nullopt when it is not a number.
std::optional<std::string> canonicalNumber(std::string_view typed) {
    std::string_view t = trim(typed);
    if (t.empty()) return "0";
    std::string sign;
    if (t.front() == '-' || t.front() == '+') {
        if (t.front() == '-') sign = "-";
        t = trim(t.substr(1));
    }
    if (t.empty()) return std::nullopt;
    for (char c : t) {
        if (!isDigit(c) && c != ',' && c != '.') return std::nullopt;
    }
    auto point = t.find('.');
    if (point != std::string_view::npos && t.find('.', point + 1) != std::string_view::npos)
        return std::nullopt;

    std::string_view whole = t.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
    if (fraction.find(',') != std::string_view::npos) return std::nullopt;

    auto comma = whole.find(',');
    if (point == std::string_view::npos && comma != std::string_view::npos &&
        whole.find(',', comma + 1) == std::string_view::npos && whole.size() - comma - 1 != 3) {
        // The decimal comma: "12,5".
        fraction = whole.substr(comma + 1);
        whole = whole.substr(0, comma);
    } else if (comma != std::string_view::npos) {
        // Commas between thousands: a first group of one to three digits, then groups of three.
        std::size_t group = 0;
        for (std::size_t i = 0; i <= whole.size(); ++i) {
            if (i == whole.size() || whole[i] == ',') {
                std::size_t length = i - group;
                if (group == 0 ? (length < 1 || length > 3) : length != 3) return std::nullopt;
                group = i + 1;
            } else if (!isDigit(whole[i])) {
                return std::nullopt;
            }
        }
    }
    std::string digits;
    for (char c : whole) {
        if (c != ',') digits += c;
    }
    if (digits.empty() && fraction.empty()) return std::nullopt;  // "." alone
    if (digits.empty()) digits = "0";
    std::string out = sign + digits;
    if (!fraction.empty()) out += '.' + std::string{fraction};
    return out;
}

std::optional<double> toDouble(const std::string& text) {
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value == 0 ? 0.0 : value;  // no negative zero
}

// One part of a typed date or time: a run of digits or a run of letters.
struct Part {
    std::string text;
    bool digits;
};

// Splits at the given separators and wherever digits meet letters; nullopt on any other character.
std::optional<std::vector<Part>> splitParts(std::string_view t, std::string_view separators) {
    std::vector<Part> parts;
    for (std::size_t i = 0; i < t.size();) {
        char c = t[i];
        if (separators.find(c) != std::string_view::npos) {
            ++i;
            continue;
        }
        bool digit = isDigit(c);
        if (!digit && !isLetter(c)) return std::nullopt;
        std::size_t start = i;
        while (i < t.size() && (digit ? isDigit(t[i]) : isLetter(t[i]))) ++i;
        parts.push_back(Part{std::string{t.substr(start, i - start)}, digit});
    }
    return parts;
}

// The month named by `word` (full name or its first three letters, accents and case aside), 0 when none.
unsigned monthByName(const std::string& word) {
    std::string folded = fold(word);
    if (folded.size() < 3) return 0;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        std::string_view name = kMonthNames[m];
        if (folded == name || folded == name.substr(0, 3)) return static_cast<unsigned>(m + 1);
    }
    // "setiembre" is how many clerks write September.
    if (folded == "setiembre" || folded == "set") return 9;
    return 0;
}

int currentYear() {
    Date today = Clock::today();
    return today.isNull() ? 2000 : today.year();
}

// A typed year: four digits as they are, one or two within the window around the current year.
std::optional<int> yearOf(const std::string& digits) {
    if (digits.size() == 4) return std::stoi(digits);
    if (digits.size() > 2) return std::nullopt;
    int yy = std::stoi(digits);
    int now = currentYear();
    int year = now - now % 100 + yy;
    if (year > now + 19) year -= 100;
    if (year < now - 80) year += 100;
    return year;
}

std::optional<unsigned> dayOrMonth(const std::string& digits) {
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    return static_cast<unsigned>(std::stoi(digits));
}

}  // namespace

std::optional<double> parseNumber(const Picture& p, std::string_view typed) {
    switch (p.kind()) {
        case Picture::Kind::Date: {
            auto date = parseDate(p, typed);
            if (!date) return std::nullopt;
            return static_cast<double>(date->day());
        }
        case Picture::Kind::Time: {
            auto time = parseTime(p, typed);
            if (!time) return std::nullopt;
            return static_cast<double>(time->value());
        }
        default:
            break;
    }
    std::string entry{typed};
    if (p.kind() == Picture::Kind::Pattern) {
        // The clerk may type the pattern's own characters ("Pagina 12"); only the digits count.
        std::string kept;
        for (char c : entry) {
            bool literal = c != '#' && c != '<' && p.pattern().find(c) != std::string::npos;
            if (!literal || isDigit(c) || c == '-') kept += c;
        }
        entry = kept;
    }
    auto canonical = canonicalNumber(entry);
    if (!canonical) return std::nullopt;
    auto value = toDouble(*canonical);
    if (!value) return std::nullopt;
    if (p.kind() == Picture::Kind::Plain || p.kind() == Picture::Kind::Text) return value;

    if (*value < 0 && p.kind() == Picture::Kind::Number && !p.acceptsNegative()) return std::nullopt;
    // Decimals the picture cannot show must be zeros: a quantity of whole units refuses "2.5".
    int decimals = p.kind() == Picture::Kind::Number ? p.decimals() : 0;
    auto point = canonical->find('.');
    if (point != std::string::npos) {
        std::string_view beyond = std::string_view{*canonical}.substr(point + 1);
        if (beyond.size() > static_cast<std::size_t>(decimals) &&
            beyond.substr(decimals).find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
    }
    if (!fits(p, *value)) return std::nullopt;
    return value;
}

std::optional<Date> parseDate(const Picture& p, std::string_view typed) {
    std::string_view t = trim(typed);
    if (t.empty()) return Date{};
    auto split = splitParts(t, "/.-, ");
    if (!split || split->empty() || split->size() > 3) return std::nullopt;
    std::vector<Part>& parts = *split;

    Order order = p.kind() == Picture::Kind::Date ? dateStyle(p).order : Order::DayMonthYear;
    bool hasDay = order != Order::MonthYear && order != Order::YearMonth;

    // Digits run together: cut them in the picture's order.
    if (parts.size() == 1 && parts[0].digits) {
        const std::string d = parts[0].text;
        std::vector<std::size_t> lengths;
        switch (order) {
            case Order::DayMonthYear:
            case Order::MonthDayYear:
                if (d.size() == 4) lengths = {2, 2};
                if (d.size() == 6) lengths = {2, 2, 2};
                if (d.size() == 8) lengths = {2, 2, 4};
                break;
            case Order::YearMonthDay:
                if (d.size() == 6) lengths = {2, 2, 2};
                if (d.size() == 8) lengths = {4, 2, 2};
                break;
            case Order::MonthYear:
                if (d.size() == 4) lengths = {2, 2};
                if (d.size() == 6) lengths = {2, 4};
                break;
            case Order::YearMonth:
                if (d.size() == 4) lengths = {2, 2};
                if (d.size() == 6) lengths = {4, 2};
                break;
        }
        if (lengths.empty()) return std::nullopt;
        parts.clear();
        std::size_t at = 0;
        for (std::size_t length : lengths) {
            parts.push_back(Part{d.substr(at, length), true});
            at += length;
        }
    }

    // A first part of four digits is a year, and then the order is year, month, day.
    if (parts.size() == 3 && parts[0].digits && parts[0].text.size() == 4) order = Order::YearMonthDay;
    if (parts.size() == 2 && hasDay && parts[0].digits && parts[0].text.size() == 4) return std::nullopt;

    // The roles of the parts, in the order they are typed.
    enum Role { kDay, kMonth, kYear };
    std::vector<Role> roles;
    switch (order) {
        case Order::DayMonthYear:
            roles = {kDay, kMonth, kYear};
            break;
        case Order::MonthDayYear:
            roles = {kMonth, kDay, kYear};
            break;
        case Order::YearMonthDay:
            roles =
                parts.size() == 2 ? std::vector<Role>{kMonth, kDay} : std::vector<Role>{kYear, kMonth, kDay};
            break;
        case Order::MonthYear:
            roles = {kMonth, kYear};
            break;
        case Order::YearMonth:
            roles = {kYear, kMonth};
            break;
    }
    if (parts.size() > roles.size() || parts.size() < roles.size() - (hasDay ? 1 : 0)) return std::nullopt;
    // A month typed by name takes the month's role wherever it stands; the others keep their order.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].digits && roles[i] != kMonth) {
            auto month = std::find(roles.begin(), roles.end(), kMonth);
            std::swap(*month, roles[i]);
        }
    }

    int year = currentYear();
    unsigned month = 0, day = hasDay ? 0 : 1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        switch (roles[i]) {
            case kYear: {
                if (!part.digits) return std::nullopt;
                auto y = yearOf(part.text);
                if (!y) return std::nullopt;
                year = *y;
                break;
            }
            case kMonth: {
                auto m =
                    part.digits ? dayOrMonth(part.text) : std::optional<unsigned>{monthByName(part.text)};
                if (!m || *m == 0) return std::nullopt;
                month = *m;
                break;
            }
            case kDay: {
                if (!part.digits) return std::nullopt;
                auto d = dayOrMonth(part.text);
                if (!d) return std::nullopt;
                day = *d;
                break;
            }
        }
    }
    Date date = Date::fromYmd(year, month, day);
    if (date.isNull()) return std::nullopt;
    return date;
}

std::optional<Time> parseTime(const Picture&, std::string_view typed) {
    std::string_view t = trim(typed);
    if (t.empty()) return Time{};

    // "AM" or "PM" at the end, in any of the ways it is written.
    int meridiem = 0;  // 0 none, 1 AM, 2 PM
    std::string lowered;
    for (char c : t) lowered += lower(c);
    for (std::string_view suffix : {"a.m.", "p.m.", "am", "pm", "a", "p"}) {
        if (lowered.size() > suffix.size() && lowered.ends_with(suffix)) {
            meridiem = suffix.front() == 'a' ? 1 : 2;
            t = trim(t.substr(0, t.size() - suffix.size()));
            break;
        }
    }
    auto split = splitParts(t, ":. ");
    if (!split || split->empty() || split->size() > 3) return std::nullopt;
    std::vector<std::string> fields;
    for (const Part& part : *split) {
        if (!part.digits) return std::nullopt;
        fields.push_back(part.text);
    }
    if (fields.size() == 1 && fields[0].size() > 2) {
        // Run together: "905", "0905", "90507", "090507".
        std::string d = fields[0];
        if (d.size() > 6) return std::nullopt;
        std::size_t hourDigits = d.size() % 2 == 1 ? 1 : 2;
        fields = {d.substr(0, hourDigits)};
        for (std::size_t at = hourDigits; at < d.size(); at += 2) fields.push_back(d.substr(at, 2));
    }
    std::array<unsigned, 3> hms{0, 0, 0};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].size() > 2) return std::nullopt;
        hms[i] = static_cast<unsigned>(std::stoi(fields[i]));
    }
    if (meridiem != 0) {
        if (hms[0] < 1 || hms[0] > 12) return std::nullopt;
        hms[0] = hms[0] % 12 + (meridiem == 2 ? 12 : 0);
    }
    Time time = Time::fromHms(hms[0], hms[1], hms[2]);
    if (time.isNull()) return std::nullopt;
    return time;
}

}  // namespace values
