/*
 * Keeps a statement as a run of parts, each either SQL text or an index into the list of bound
 * values. Building goes through append() and bind(), which keep the two lists in step. At the end
 * text() writes a placeholder where render() writes the value itself as a literal.
 */
#include "runtime/db/sql.hpp"

#include <stdexcept>

#include "runtime/db/connection.hpp"

namespace db {

Sql Sql::identifier(std::string_view name) {
    bool ok = !name.empty() && name.size() <= 128;
    for (char c : name)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.');
    // `ok` is tested first because front() must not be called on an empty name.
    if (!ok || name.front() == '.' || (name.front() >= '0' && name.front() <= '9'))
        throw std::invalid_argument{"not a plain SQL name: " + std::string{name}};
    Sql sql;
    sql.append(name);
    return sql;
}

Sql Sql::integer(std::int64_t number) {
    Sql sql;
    sql.append(std::to_string(number));
    return sql;
}

void Sql::append(std::string_view fragment) {
    // Neighbouring fragments merge into one part, so statements streamed in different pieces still
    // compare equal.
    if (!parts_.empty() && parts_.back().parameter < 0) {
        parts_.back().text.append(fragment);
    } else {
        parts_.push_back(Part{std::string{fragment}, -1});
    }
}

void Sql::bind(Value value) {
    params_.push_back(std::move(value));
    // Indexes rise in the order of the parts, so bare "?" placeholders match parameters() by
    // position.
    parts_.push_back(Part{{}, static_cast<int>(params_.size() - 1)});
}

Sql& Sql::operator<<(const Sql& other) {
    for (const auto& part : other.parts_) {
        if (part.parameter < 0) {
            append(part.text);
        } else {
            // Binding again renumbers the value: index 0 of `other` becomes 2 when two values are
            // here already.
            bind(other.params_[static_cast<std::size_t>(part.parameter)]);
        }
    }
    return *this;
}

Sql Sql::join(const std::vector<Sql>& items, Literal separator) {
    Sql out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out << separator;
        out << items[i];
    }
    return out;
}

std::vector<Sql> Sql::items() const {
    std::vector<Sql> out(1);
    // Depth carries over from part to part: in "F(" value ", X)" the comma comes after the value,
    // yet still at depth 1.
    int depth = 0;
    for (const auto& part : parts_) {
        if (part.parameter >= 0) {
            out.back().bind(params_[static_cast<std::size_t>(part.parameter)]);
            continue;
        }
        std::string piece;
        for (char c : part.text) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) {
                out.back().append(piece);
                out.emplace_back();
                piece.clear();
                continue;
            }
            piece += c;
        }
        out.back().append(piece);
    }
    // Blank items go, so an empty list gives no items; one holding a value stays.
    std::erase_if(out, [](const Sql& item) {
        for (const auto& part : item.parts_)
            if (part.parameter >= 0 || part.text.find_first_not_of(' ') != std::string::npos) return false;
        return true;
    });
    return out;
}

std::string Sql::text(const Dialect& dialect) const {
    std::string out;
    for (const auto& part : parts_)
        out += part.parameter < 0 ? part.text : dialect.placeholder(part.parameter);
    return out;
}

std::string Sql::render(const Dialect& dialect) const {
    std::string out;
    for (const auto& part : parts_)
        out += part.parameter < 0 ? part.text
                                  : dialect.literal(params_[static_cast<std::size_t>(part.parameter)]);
    return out;
}

}  // namespace db
