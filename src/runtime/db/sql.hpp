#pragma once
// A statement as a value: literal fragments of SQL text and bound values, never spliced text.
//
//     Sql{"SELECT * FROM DLE WHERE CLASE_DOTA = "} << element << " AND ESTADO = " << state
//
// A fragment can only be a string literal (its constructor is evaluated at compile time), and
// everything else that is streamed in becomes a bound value. So a text that came from a user, a
// file or a row can change what a value is, but never what the statement does.
// Column names chosen at run time go through identifier(), which accepts only plain names.
// A string literal streamed in is always a fragment: to bind a constant text, stream a
// std::string ("<< std::string{"Rpt:Logo"}").

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/db/value.hpp"

namespace db {

class Dialect;

// A piece of SQL text known when the program was compiled.
class Literal {
  public:
    consteval Literal(const char* text) : text_{text} {}  // NOLINT: implicit by design
    constexpr std::string_view text() const { return text_; }

  private:
    std::string_view text_;
};

class Sql {
  public:
    Sql() = default;
    Sql(Literal fragment) { append(fragment.text()); }  // NOLINT: implicit by design

    // A table or column name chosen at run time ("DLE.CCOSTO"). Letters, digits, "_" and "." only;
    // anything else throws std::invalid_argument.
    static Sql identifier(std::string_view name);
    // A whole number written into the text, where the engine takes no bound value (DDL, LIMIT).
    static Sql integer(std::int64_t number);

    Sql& operator<<(Literal fragment) {
        append(fragment.text());
        return *this;
    }
    Sql& operator<<(const Sql& other);

    // Beware a choice between two literals (c ? " AND " : " WHERE "): it decays to a character
    // pointer, which is bound as a value. Write Sql{"..."} on each side.
    template <typename T>
    requires(!std::is_array_v<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, Sql> &&
             !std::same_as<std::remove_cvref_t<T>, Literal>) Sql&
    operator<<(const T& value) {
        bind(toValue(value));
        return *this;
    }

    // Joins `items` with the separator fragment between them.
    static Sql join(const std::vector<Sql>& items, Literal separator);
    // The items of a list ("UPPER(INDICE), CODIGO" -> "UPPER(INDICE)" and "CODIGO"): split at the
    // commas of its fragments that stand outside parentheses; values stay with their item.
    std::vector<Sql> items() const;

    bool empty() const { return parts_.empty(); }
    friend bool operator==(const Sql&, const Sql&) = default;

    // The text with numbered or positional placeholders, as the engine takes it.
    std::string text(const Dialect& dialect) const;
    const std::vector<Value>& parameters() const { return params_; }

    // The statement with every value written as a literal: for messages, logs and the clipboard,
    // never for execution.
    std::string render(const Dialect& dialect) const;

  private:
    struct Part {
        std::string text;    // a fragment, when `parameter` is -1
        int parameter = -1;  // index into params_
        friend bool operator==(const Part&, const Part&) = default;
    };
    void append(std::string_view fragment);
    void bind(Value value);

    static Value toValue(const std::string& v) { return v; }
    static Value toValue(std::string_view v) { return std::string{v}; }
    static Value toValue(const char* v) { return std::string{v}; }
    static Value toValue(double v) { return v; }
    static Value toValue(float v) { return static_cast<double>(v); }
    static Value toValue(values::Date v) { return v.isNull() ? Value{Null{}} : Value{v}; }
    static Value toValue(values::Time v) { return v.isNull() ? Value{Null{}} : Value{v}; }
    static Value toValue(const Value& v) { return v; }
    template <std::integral I>
    static Value toValue(I v) {
        return static_cast<std::int64_t>(v);
    }

    std::vector<Part> parts_;
    std::vector<Value> params_;
};

}  // namespace db
