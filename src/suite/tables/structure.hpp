#pragma once
// The administrative structure (the kinds a company uses, their definitions and their codes) and
// the catalogues around it: companies, cities, offices and cost centres.

#include <cstdint>
#include <string>

#include "runtime/db/table.hpp"

namespace suite {

// CIU: cities, named on the place-and-date line of the vouchers.
struct Ciu {
    std::string ciudad;  // city code
    std::string nombre;  // city name

    static const db::Table<Ciu>& table();
};

// EPR: companies of the suite.
struct Epr {
    std::string compania;  // company code
    std::string nombre;    // company name
    std::string nit;       // tax number
    std::string ciudad;    // city of the company (CIU)

    static const db::Table<Epr>& table();
};

// DTR: definition of a structure kind.
struct Dtr {
    std::string indice;          // kind name, such as "Oficio" or "Ccosto"
    std::string descripcion;     // display name of the kind
    std::int16_t indporcia = 0;  // non-zero: the kind's codes are held per company (DTX), else in DTS
    std::string etiqueta;        // caption of the kind, the prompt of a classification level

    static const db::Table<Dtr>& table();
};

// TRC: structure kinds that a company uses.
struct Trc {
    std::string compania;     // company code
    std::string indice;       // structure kind name
    std::string descripcion;  // description

    static const db::Table<Trc>& table();
};

// DTS: structure codes shared by all companies; a code may name a company for report headers.
struct Dts {
    std::string indice;       // structure kind
    std::string codigo;       // code within the kind
    std::string descripcion;  // description of the code
    std::string logo;         // path of the company logo shown on report headers
    std::string nit;          // tax number of the company
    std::string empresa;      // company name shown on report headers
    std::string cco_eqv;      // equivalent cost centre

    static const db::Table<Dts>& table();
};

// DTX: structure codes held per company, with the same header fields as DTS.
struct Dtx {
    std::string indice;       // structure kind
    std::string codigo;       // code within the kind
    std::string compania;     // company the code belongs to
    std::string descripcion;  // description of the code
    std::string logo;         // path of the company logo shown on report headers
    std::string nit;          // tax number of the company
    std::string empresa;      // company name shown on report headers
    std::string cco_eqv;      // equivalent cost centre

    static const db::Table<Dtx>& table();
};

// OFI: offices (trades).
struct Ofi {
    std::string oficio;       // office code
    std::string descripcion;  // description

    static const db::Table<Ofi>& table();
};

// CCO: cost centres.
struct Cco {
    std::string ccosto;       // cost-centre code
    std::string descripcion;  // description

    static const db::Table<Cco>& table();
};

}  // namespace suite
