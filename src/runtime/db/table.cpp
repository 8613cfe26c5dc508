/*
 * Holds one table's columns and keys and answers lookups by scanning them in their stored order,
 * with column names matched without regard to case. The constructor completes the key list first
 * and then checks that the columns named by keys and twins exist, so an inconsistent description
 * throws std::logic_error and yields no object.
 */
#include "runtime/db/table.hpp"

#include <stdexcept>

#include "runtime/values/text.hpp"

namespace db {

bool sameColumnName(std::string_view a, std::string_view b) {
    return values::equalsNoCase(a, b);
}

TableInfo::TableInfo(std::string name, std::vector<ColumnInfo> columns, std::vector<KeyInfo> keys)
    : name_{std::move(name)}, columns_{std::move(columns)}, keys_{std::move(keys)} {
    // A table numbered by the database and without a key of its own is keyed by that number.
    if (!primaryKey())
        if (const ColumnInfo* id = identity()) keys_.push_back(KeyInfo{"ID", {id->name}, true});
    for (const auto& k : keys_)
        for (const auto& c : k.columns)
            if (!column(c))
                throw std::logic_error{"key " + k.name + " of " + name_ + " names no column " + c};
    for (const auto& c : columns_)
        if (c.kind == ColumnKind::Twin && !column(c.twinOf))
            throw std::logic_error{"twin " + c.name + " of " + name_ + " copies no column " + c.twinOf};
}

const ColumnInfo* TableInfo::column(std::string_view name) const {
    for (const auto& c : columns_)
        if (sameColumnName(c.name, name)) return &c;
    return nullptr;
}

// The first unique key in order counts, whatever its name; without a unique one the result is
// null.
const KeyInfo* TableInfo::primaryKey() const {
    for (const auto& k : keys_)
        if (k.unique) return &k;
    return nullptr;
}

const ColumnInfo* TableInfo::identity() const {
    for (const auto& c : columns_)
        if (c.kind == ColumnKind::Identity) return &c;
    return nullptr;
}

}  // namespace db
