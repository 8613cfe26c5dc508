/*
 * Converts a database value to the text, number, date or time that a caller asks for. The text,
 * real and integer readers visit the value with one lambda per type it can hold, while the date
 * and time readers probe just the types they can use and return a default object for the rest.
 */
#include "runtime/db/value.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/values/text.hpp"

namespace db {
namespace {
// Merges the lambdas into one object, from which std::visit picks an overload by the type held; an
// exact match wins, so an integer does not slide into the double branch.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string formatReal(double v) {
    // Whole reals print without a point or exponent, 1200.0 as "1200"; the limit keeps the cast
    // within 64 bits and leaves infinity to snprintf.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}
}  // namespace

std::string asText(const Value& value) {
    return std::visit(
        Overloaded{[](Null) { return std::string{}; }, [](std::int64_t v) { return std::to_string(v); },
                   [](double v) { return formatReal(v); },
                   [](const std::string& v) { return std::string{values::clip(v)}; },
                   [](values::Date v) { return v.iso(); },
                   [](values::Time v) { return std::to_string(v.value()); }},
        value);
}

double asReal(const Value& value) {
    return std::visit(
        Overloaded{[](Null) { return 0.0; }, [](std::int64_t v) { return static_cast<double>(v); },
                   [](double v) { return v; },
                   [](const std::string& v) { return std::strtod(v.c_str(), nullptr); },
                   [](values::Date v) { return static_cast<double>(v.day()); },
                   [](values::Time v) { return static_cast<double>(v.value()); }},
        value);
}

std::int64_t asInteger(const Value& value) {
    // Reals round to the nearest integer with halves away from zero, 2.5 to 3 and -2.5 to -3,
    // whereas a text is read up to its first non-digit, so "12.9" gives 12.
    return std::visit(Overloaded{[](Null) { return std::int64_t{0}; }, [](std::int64_t v) { return v; },
                                 [](double v) { return static_cast<std::int64_t>(std::llround(v)); },
                                 [](const std::string& v) {
                                     return static_cast<std::int64_t>(std::strtoll(v.c_str(), nullptr, 10));
                                 },
                                 [](values::Date v) { return static_cast<std::int64_t>(v.day()); },
                                 [](values::Time v) { return static_cast<std::int64_t>(v.value()); }},
                      value);
}

values::Date asDate(const Value& value) {
    if (auto d = std::get_if<values::Date>(&value)) return *d;
    // A time after the date is dropped: "2024-03-05 10:30" is read as "2024-03-05".
    if (auto s = std::get_if<std::string>(&value))
        return values::Date::fromIso(s->substr(0, 10)).value_or(values::Date{});
    if (auto i = std::get_if<std::int64_t>(&value)) return values::Date{static_cast<std::int32_t>(*i)};
    return {};
}

values::Time asTime(const Value& value) {
    if (auto t = std::get_if<values::Time>(&value)) return *t;
    if (auto i = std::get_if<std::int64_t>(&value)) return values::Time{static_cast<std::int32_t>(*i)};
    if (auto s = std::get_if<std::string>(&value))
        return values::Time{static_cast<std::int32_t>(std::strtol(s->c_str(), nullptr, 10))};
    return {};
}

}  // namespace db
