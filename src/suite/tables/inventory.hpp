#pragma once
// The inventory side: articles, warehouses, transaction types, the inventory calendar, the
// balances per month and the movements (document headers and lines) that issues and returns write.

#include <cstdint>
#include <string>

#include "runtime/db/table.hpp"
#include "runtime/values/date.hpp"

namespace suite {

// ART: inventory articles, with the last price at which each was bought.
struct Art {
    std::string articulo;       // article code
    std::string descripcion;    // description
    std::string und;            // unit of measure
    double ult_precio = 0;      // last price; the unit value of deliveries with inventory handling
    values::Date f_ult_precio;  // date of the last price

    static const db::Table<Art>& table();
};

// BDG: warehouses of a company.
struct Bdg {
    std::string compania;  // company code
    std::string bodega;    // warehouse code
    std::string nombre;    // name

    static const db::Table<Bdg>& table();
};

// TRA: inventory transaction types, such as the issue and the return of endowment.
struct Tra {
    std::string trans;        // transaction code
    std::string descripcion;  // description
    std::string db_cr;        // nature: "DB" into the warehouse, "CR" out of it

    static const db::Table<Tra>& table();
};

// CAI: inventory calendar, one row per company, warehouse, year and month.
struct Cai {
    std::string compania;  // company code
    std::string bodega;    // warehouse code
    std::string ano;       // year, as digits
    std::string mes;       // month, as digits without a leading zero
    std::string estado;    // blank = open; anything else = closed

    static const db::Table<Cai>& table();
};

// SAI: balance of an article in one size, per company, warehouse, year and month.
struct Sai {
    std::string compania;   // company code
    std::string bodega;     // warehouse code
    std::string ano;        // year, as digits
    std::string mes;        // month, two digits
    std::string articulo;   // article code
    std::string talla;      // size; blank for articles without sizes
    double q_inicial = 0;   // opening stock of the month
    double q_entradas = 0;  // quantity that came in during the month
    double q_salidas = 0;   // quantity that went out during the month
    double exist = 0;       // movement of the month: entries less issues
    double saldo = 0;       // final balance: opening stock plus the movement of the month

    static const db::Table<Sai>& table();
};

// MVI: inventory movement document header.
struct Mvi {
    std::int64_t cnsmvi = 0;  // identity given by the database
    std::string compania;     // company code
    std::string bodega;       // warehouse code
    std::string ano;          // year of the movement, as digits
    std::string mes;          // month of the movement, two digits
    std::string trans;        // transaction code
    values::Date f_trans;     // date of the document
    std::string docto;        // document: a delivery-control number (first 16 characters)
    std::string usuario;      // user who wrote it
    std::string grupo;        // group of that user

    static const db::Table<Mvi>& table();
};

// MVM: inventory movement line, one article moved under a document header.
struct Mvm {
    std::int64_t cnsmvm = 0;  // identity given by the database
    std::string compania;     // company code
    std::string bodega;       // warehouse code
    std::string ano;          // year of the movement, as digits
    std::string mes;          // month of the movement, two digits
    std::int64_t cnsmvi = 0;  // identity of the document header (MVI)
    std::string trans;        // transaction code
    values::Date f_trans;     // date of the document
    std::string articulo;     // article moved
    std::string docto;        // document of the header
    std::string cronologia;   // the clock at writing, as digits
    double q_mvmes = 0;       // quantity moved
    std::string und;          // unit of measure
    std::string undcial;      // size moved (first 4 characters), for the inventory's own readers
    std::string talla;        // size moved, whole: the size of the balance it counts for
    std::string db_cr;        // "CR" issue to the employee, "DB" return to the warehouse
    std::string ubicacion;    // location charged
    std::string area;         // area charged
    std::string dpto;         // department charged
    std::string grupo;        // group charged
    std::string subgrupo;     // subgroup charged
    std::string proyecto;     // project charged
    std::string seccion;      // section charged
    std::string sucursal;     // branch charged
    std::string ccosto;       // cost centre charged
    std::string usuario;      // user who wrote it
    values::Date fecha;       // date of writing
    values::Time hora;        // time of writing

    static const db::Table<Mvm>& table();
};

}  // namespace suite
