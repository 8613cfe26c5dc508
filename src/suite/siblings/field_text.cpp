/*
 * Turns one column value into the text a user reads and decides whether it counts as blank,
 * switching on the column's kind. The functions keep no state. Both defaultPicture() and shown()
 * spell out the pictures for reals and dates, so a change to one must be repeated in the other.
 */
#include "suite/siblings/field_text.hpp"

#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

namespace suite::siblings {
namespace {

// Only spaces are removed, and a string of nothing but spaces gives an empty one.
std::string trimLeft(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : s.substr(first);
}

}  // namespace

std::string defaultPicture(const db::ColumnInfo& column) {
    switch (column.kind) {
        case db::ColumnKind::Text:
            // A capacity of 0 falls back to 60: capacity 25 gives "@s25", capacity 0 gives "@s60".
            return "@s" + std::to_string(column.capacity == 0 ? 60 : column.capacity);
        case db::ColumnKind::Real:
            return "@n-14.2";
        case db::ColumnKind::Integer:
        case db::ColumnKind::Identity:
            return "@n-10";
        case db::ColumnKind::Date:
            return "@d6.";
        default:
            return "@s20";
    }
}

std::string shown(const db::ColumnInfo& column, const db::Value& value, const std::string& picture) {
    switch (column.kind) {
        case db::ColumnKind::Real:
            return trimLeft(
                values::format(values::Picture{picture.empty() ? "@n-14.2" : picture}, db::asReal(value)));
        // Whole numbers ignore `picture`.
        case db::ColumnKind::Integer:
        case db::ColumnKind::Identity:
            return std::to_string(db::asInteger(value));
        case db::ColumnKind::Date: {
            values::Date d = db::asDate(value);
            return d ? values::format(values::Picture{picture.empty() ? "@d6." : picture}, d) : std::string{};
        }
        default:
            return std::string{values::clip(db::asText(value))};
    }
}

bool blank(const db::ColumnInfo& column, const db::Value& value) {
    switch (column.kind) {
        case db::ColumnKind::Text:
            return values::clip(db::asText(value)).empty();
        case db::ColumnKind::Date:
            return db::asDate(value).isNull();
        default:
            return false;
    }
}

}  // namespace suite::siblings
