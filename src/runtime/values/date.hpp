#pragma once
// Dates and times of day as the suite keeps them in memory.
//
// A Date is a day number: day 4 is 1 January 1801, so every real date is above 0 and 0 means
// "no date". A Time is hundredths of a second since midnight plus 1, so 0 means "no time".
// Both are plain values, cheap to copy and safe to share between threads.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace values {

class Date {
  public:
    constexpr Date() = default;
    constexpr explicit Date(std::int32_t day) : day_{day > 0 ? day : 0} {}

    static Date fromYmd(int year, unsigned month, unsigned day);  // null when the date is impossible
    static Date fromSysDays(std::chrono::sys_days days);
    static std::optional<Date> fromIso(std::string_view text);  // "YYYY-MM-DD"; nullopt when invalid

    constexpr std::int32_t day() const { return day_; }
    constexpr bool isNull() const { return day_ == 0; }
    explicit constexpr operator bool() const { return day_ != 0; }

    std::chrono::year_month_day ymd() const;  // undefined for a null date
    std::chrono::sys_days sysDays() const;
    int year() const;
    unsigned month() const;
    unsigned dayOfMonth() const;

    std::string iso() const;      // "YYYY-MM-DD", empty for a null date
    std::string digits8() const;  // "YYYYMMDD", empty for a null date

    Date plusDays(std::int32_t days) const { return isNull() ? Date{} : Date{day_ + days}; }
    std::int32_t daysUntil(Date later) const { return later.day_ - day_; }

    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted comparison
    friend constexpr auto operator<=>(Date, Date) = default;

  private:
    std::int32_t day_ = 0;
};

class Time {
  public:
    constexpr Time() = default;
    constexpr explicit Time(std::int32_t value) : value_{value > 0 ? value : 0} {}
    static Time fromHms(unsigned hours, unsigned minutes, unsigned seconds, unsigned hundredths = 0);

    constexpr std::int32_t value() const { return value_; }
    constexpr bool isNull() const { return value_ == 0; }
    unsigned hours() const;
    unsigned minutes() const;
    unsigned seconds() const;

    friend constexpr auto operator<=>(Time, Time) = default;

  private:
    std::int32_t value_ = 0;
};

// Last day of the month of `date`.
Date endOfMonth(Date date);

}  // namespace values
