#include "runtime/values/date.hpp"

#include <cstdio>

namespace values {
namespace {
using namespace std::chrono;
// Day 0 of the suite's numbering.
constexpr sys_days kEpoch = sys_days{year{1800} / December / 28};
}  // namespace

Date Date::fromYmd(int y, unsigned m, unsigned d) {
    // Checked before building the calendar date: std::chrono leaves out-of-range parts unspecified.
    if (y < 1801 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return Date{};
    // Qualified names: inside Date, year, month and day are the member functions.
    std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return Date{};
    return fromSysDays(sys_days{ymd});
}

Date Date::fromSysDays(sys_days days) {
    return Date{static_cast<std::int32_t>((days - kEpoch).count())};
}

std::optional<Date> Date::fromIso(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Every other position must be a digit: no signs, blanks or short fields.
    auto number = [&](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    Date date = fromYmd(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    if (date.isNull()) return std::nullopt;
    return date;
}

std::chrono::sys_days Date::sysDays() const {
    return kEpoch + days{day_};
}
std::chrono::year_month_day Date::ymd() const {
    return year_month_day{sysDays()};
}
int Date::year() const {
    return static_cast<int>(ymd().year());
}
unsigned Date::month() const {
    return static_cast<unsigned>(ymd().month());
}
unsigned Date::dayOfMonth() const {
    return static_cast<unsigned>(ymd().day());
}

std::string Date::iso() const {
    if (isNull()) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year(), month(), dayOfMonth());
    return buf;
}

std::string Date::digits8() const {
    if (isNull()) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", year(), month(), dayOfMonth());
    return buf;
}

Time Time::fromHms(unsigned hours, unsigned minutes, unsigned seconds, unsigned hundredths) {
    if (hours > 23 || minutes > 59 || seconds > 59 || hundredths > 99) return Time{};
    return Time{static_cast<std::int32_t>(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1)};
}
unsigned Time::hours() const {
    return static_cast<unsigned>((value_ - 1) / 360000);
}
unsigned Time::minutes() const {
    return static_cast<unsigned>((value_ - 1) / 6000 % 60);
}
unsigned Time::seconds() const {
    return static_cast<unsigned>((value_ - 1) / 100 % 60);
}

Date endOfMonth(Date date) {
    if (date.isNull()) return date;
    auto ymd = date.ymd();
    return Date::fromSysDays(sys_days{ymd.year() / ymd.month() / last});
}

}  // namespace values
