#pragma once
// What the display of pictures and the reading of entries share; not for use outside them.

#include <array>
#include <string_view>

#include "runtime/values/picture.hpp"

namespace values::detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Without leading and trailing blanks and tabs.
inline std::string_view trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

inline constexpr std::array<std::string_view, 12> kMonthNames{
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

// The order in which a date style writes (and an entry under it is read) day, month and year.
enum class Order { DayMonthYear, MonthDayYear, YearMonthDay, MonthYear, YearMonth };

struct DateStyle {
    Order order;
    int yearDigits;  // 2 or 4
    int monthName;   // 0 digits, 3 abbreviated, 9 full
    bool separated;
};

// The date styles 1 to 16 of picture.hpp.
inline constexpr std::array<DateStyle, 16> kDateStyles{{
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

// The style of a date picture.
inline const DateStyle& dateStyle(const Picture& p) {
    return kDateStyles[static_cast<std::size_t>(p.style() - 1)];
}

}  // namespace values::detail
