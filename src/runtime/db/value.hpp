#pragma once
// A value as it travels between the program and the database: NULL, an integer, a real, a text
// or a date. Texts are bound clipped, so "" and " " are one value.

#include <cstdint>
#include <string>
#include <variant>

#include "runtime/values/date.hpp"

namespace db {

struct Null {
    friend bool operator==(Null, Null) = default;
};

using Value = std::variant<Null, std::int64_t, double, std::string, values::Date, values::Time>;

// Readers that never fail: a NULL or mismatched value reads as blank, 0 or no date.
std::string asText(const Value& value);
double asReal(const Value& value);
std::int64_t asInteger(const Value& value);
values::Date asDate(const Value& value);
values::Time asTime(const Value& value);

}  // namespace db
