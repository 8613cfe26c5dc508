// Reading back what a clerk types into an entry under a picture (picture.hpp).

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/picture_detail.hpp"
#include "runtime/values/text.hpp"

namespace values {
namespace {

using detail::dateStyle;
using detail::isDigit;
using detail::kMonthNames;
using detail::lower;
using detail::Order;
using detail::trim;

// Bytes from 0x80 up count as letters, so the accented letters of a UTF-8 word stay in one part
// instead of being refused.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80) != 0;
}

// The typed number as plain digits ("-1234.50"), or nullopt when it is not a number.
std::optional<std::string> canonicalNumber(std::string_view typed) {
    std::string_view t = trim(typed);
    if (t.empty()) return "0";
    std::string sign;
    if (t.front() == '-' || t.front() == '+') {
        if (t.front() == '-') sign = "-";
        // Blanks after the sign are dropped, so "- 5" is "-5". A second sign fails the character
        // test below.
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
    // "1.234,50" is refused here: a comma may not follow the point.
    if (fraction.find(',') != std::string_view::npos) return std::nullopt;

    auto comma = whole.find(',');
    // "12,5" gives whole "12" and fraction "5", and ",5" an empty whole part that becomes "0"
    // below. "1,500" has three digits after its comma and goes to the thousands branch.
    if (point == std::string_view::npos && comma != std::string_view::npos &&
        whole.find(',', comma + 1) == std::string_view::npos && whole.size() - comma - 1 != 3) {
        // The decimal comma: "12,5".
        fraction = whole.substr(comma + 1);
        whole = whole.substr(0, comma);
    } else if (comma != std::string_view::npos) {
        // Commas between thousands: a first group of one to three digits, then groups of three.
        std::size_t group = 0;
        // Runs one step past the end so that the last group is checked too; `group` is where the
        // current group starts. "1,234,567" passes, "12,34,567" fails on "34", and ",500" fails on
        // its empty first group.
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
    // Typed zeros are kept, so parseNumber can judge the decimals as they were typed.
    if (!fraction.empty()) out += '.' + std::string{fraction};
    return out;
}

std::optional<double> toDouble(const std::string& text) {
    double value = 0;
    // from_chars reads a point whatever the locale. A number too large for a double reports an
    // error and is refused, as is any text left over.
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
    // Separators are skipped one by one, so "5 / 3" and "5/3" give the same parts, and separators
    // alone give an empty list that the callers refuse. "5mar2026" splits into "5", "mar" and
    // "2026".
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
    // Three letters suffice because the first three differ in all twelve names. "sept" is neither
    // three letters nor a full name, so it is no month.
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
    // Starts in the current century and moves by 100 when outside the window. In 2026 "46" gives
    // 2046, past 2045, so 1946; in 2085 "03" gives 2003, before 2005, so 2103. The window spans
    // exactly 100 years, so each ending has one year in it.
    int year = now - now % 100 + yy;
    if (year > now + 19) year -= 100;
    if (year < now - 80) year += 100;
    return year;
}

// Limits the length only; a day or month that does not exist is caught by Date::fromYmd in
// parseDate.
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
            // Under "Pagina <<<#" the entry "Pagina 12" leaves "12", while "x12" keeps its x and
            // is refused. "#" and "<" are positions, not literals, so typing them is refused too.
            bool literal = c != '#' && c != '<' && p.pattern().find(c) != std::string::npos;
            if (!literal || isDigit(c) || c == '-') kept += c;
        }
        entry = kept;
    }
    auto canonical = canonicalNumber(entry);
    if (!canonical) return std::nullopt;
    auto value = toDouble(*canonical);
    if (!value) return std::nullopt;
    // These kinds set no limit on the number, which format() relies on when it reads a text under
    // a plain picture.
    if (p.kind() == Picture::Kind::Plain || p.kind() == Picture::Kind::Text) return value;

    if (*value < 0 && p.kind() == Picture::Kind::Number && !p.acceptsNegative()) return std::nullopt;
    // Decimals the picture cannot show must be zeros: a quantity of whole units refuses "2.5".
    int decimals = p.kind() == Picture::Kind::Number ? p.decimals() : 0;
    auto point = canonical->find('.');
    if (point != std::string::npos) {
        std::string_view beyond = std::string_view{*canonical}.substr(point + 1);
        // The length is tested first because substr() throws when its start lies past the end.
        // With one decimal "2.50" leaves "0" and passes, while "2.55" leaves "5" and fails.
        if (beyond.size() > static_cast<std::size_t>(decimals) &&
            beyond.substr(decimals).find_first_not_of('0') != std::string_view::npos) {
            return std::nullopt;
        }
    }
    // Commas count: "1234" under "@n4" would show as "1,234" and is refused, while "@n5" takes it.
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
        // A copy, because parts.clear() below destroys the string it comes from.
        const std::string d = parts[0].text;
        // Stays empty for a length that has no reading in this order, and the entry is then
        // refused. Day first, "050326" is cut into 05, 03 and 26, and four digits are day and
        // month without a year.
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
    // "2026/03" names no day, so a picture with a day refuses it.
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
            // With two parts the year is the one left out, so "3/5" under "@d10" is 5 March.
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
    // Under a picture with a day the year may be left out; without a day both parts are required.
    // A lone month name is refused either way.
    if (parts.size() > roles.size() || parts.size() < roles.size() - (hasDay ? 1 : 0)) return std::nullopt;
    // A month typed by name takes the month's role wherever it stands; the others keep their order.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each list of roles holds kMonth, so the search finds it. Day first, "mar 5 2026" swaps
        // the first two roles into month, day, year. With two names, one ends up as day or year
        // and is refused below.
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
    // A null date would read as an empty entry, so an impossible one must become nullopt. "29/2"
    // takes the current year and is refused when that is not a leap year.
    if (date.isNull()) return std::nullopt;
    return date;
}

// The picture is not consulted, so seconds typed under a style without them stay in the value.
std::optional<Time> parseTime(const Picture&, std::string_view typed) {
    std::string_view t = trim(typed);
    if (t.empty()) return Time{};

    // "AM" or "PM" at the end, in any of the ways it is written.
    int meridiem = 0;  // 0 none, 1 AM, 2 PM
    std::string lowered;
    for (char c : t) lowered += lower(c);
    for (std::string_view suffix : {"a.m.", "p.m.", "am", "pm", "a", "p"}) {
        // Something must stand before the suffix, so "pm" alone goes on to the digit test below
        // and is refused. Lowering keeps the length, so the same count can be cut from `t`.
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
        // An odd count means a one-digit hour: "905" is 9 and 05, "90507" is 9, 05 and 07. The cap
        // of six digits keeps the fields to three, the size of the array below.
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
        // 12 % 12 is 0, so 12 AM is hour 0, 12 PM is hour 12 and 1 PM is hour 13.
        hms[0] = hms[0] % 12 + (meridiem == 2 ? 12 : 0);
    }
    Time time = Time::fromHms(hms[0], hms[1], hms[2]);
    // Midnight is stored as 1, so "0:00" is a real time and is not mistaken for null.
    if (time.isNull()) return std::nullopt;
    return time;
}

}  // namespace values
