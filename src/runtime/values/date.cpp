#include "runtime/values/date.hpp"

#include <cstdio>

namespace values {
namespace {
namespace chr = std::chrono;
using chr::sys_days;
// Day 0 of the suite's numbering.
constexpr sys_days kEpoch = sys_days{chr::year{1800} / chr::December / 28};
}  // namespace

Date Date::fromYmd(int y, unsigned m, unsigned d) {
    chr::year_month_day ymd{chr::year{y}, chr::month{m}, chr::day{d}};
    if (!ymd.ok() || y < 1801 || y > 9999) return Date{};
    return fromSysDays(sys_days{ymd});
}

Date Date::fromSysDays(sys_days days) {
    return Date{static_cast<std::int32_t>((days - kEpoch).count())};
}

std::optional<Date> Date::fromIso(std::string_view text) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string copy{text};
    char tail = 0;
    if (std::sscanf(copy.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    Date date = fromYmd(y, m, d);
    if (date.isNull()) return std::nullopt;
    return date;
}

std::chrono::sys_days Date::sysDays() const {
    return kEpoch + chr::days{day_};
}
std::chrono::year_month_day Date::ymd() const {
    return chr::year_month_day{sysDays()};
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
unsigned Date::weekday() const {
    return std::chrono::weekday{sysDays()}.c_encoding();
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

Time Time::fromHms(unsigned h, unsigned m, unsigned s, unsigned cs) {
    if (h > 23 || m > 59 || s > 59 || cs > 99) return Time{};
    return Time{static_cast<std::int32_t>(((h * 60 + m) * 60 + s) * 100 + cs + 1)};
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
unsigned Time::hundredths() const {
    return static_cast<unsigned>((value_ - 1) % 100);
}

Date endOfMonth(Date date) {
    if (date.isNull()) return date;
    auto ymd = date.ymd();
    return Date::fromSysDays(sys_days{ymd.year() / ymd.month() / chr::last});
}

}  // namespace values
