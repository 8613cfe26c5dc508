#pragma once
// The technical sheet of an element: its policies, the question catalogue of each policy and the
// answers that an element gives to them.

#include <cstdint>
#include <string>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// PLX: question catalogue per policy.
struct Plx {
    std::string politica;       // policy code
    std::int32_t pregunta = 0;  // question number
    std::string nombre;         // question text
    std::string tipo;           // value type: "String", "Long", "Real", "Fecha" or "Memo"

    static const db::Table<Plx>& table();
};

// CDTP: policies (templates) of an element, each with its text.
struct Cdtp {
    std::string clase_dota;   // element code
    std::string politica;     // policy code
    std::string descripcion;  // the policy's text

    static const db::Table<Cdtp>& table();
};

// CDTX: answers of an element to the questions of one of its policies.
struct Cdtx {
    std::string clase_dota;     // element code
    std::string politica;       // policy code
    std::int32_t pregunta = 0;  // question number
    values::Date fecha;         // answer of a "Fecha" question
    std::string texto;          // answer of a "String" question
    double valor = 0;           // answer of a "Long" or "Real" question
    std::string memos;          // answer of a "Memo" question

    static const db::Table<Cdtx>& table();
};

}  // namespace suite
