#pragma once
// How the sibling windows show one column's value, and when a value counts as not given.

#include <string>

#include "runtime/db/records.hpp"

namespace suite::siblings {

// The picture of an entry or a list cell whose declaration gives none, by the column's kind.
std::string defaultPicture(const db::ColumnInfo& column);

// A value as a list or a message shows it: numbers and dates through `picture` (the kind's own
// when blank), texts clipped.
std::string shown(const db::ColumnInfo& column, const db::Value& value, const std::string& picture);

// Whether the value counts as not given: a blank text or no date. Numbers are always given.
bool blank(const db::ColumnInfo& column, const db::Value& value);

}  // namespace suite::siblings
