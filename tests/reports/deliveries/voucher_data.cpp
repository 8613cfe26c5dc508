/*
 * Builds the sample data and the text checks for voucher tests. fillCatalogue stores the city,
 * company, elements and delivery controls, while employee and line only return records, which the
 * caller may adjust and must insert itself. A line refers to its control and element by code, so
 * those codes should match the catalogue's. pdfText turns a printed voucher into text, in which
 * count finds repeated words.
 */
#include "reports/deliveries/voucher_data.hpp"

#include <cstdio>

#include "runtime/db/records.hpp"
#include "suite/tables/structure.hpp"

namespace vouchertest {

suite::Emp employee(std::string code, std::string surnames, std::string names, std::string sex,
                    std::string costCentre) {
    suite::Emp e;
    e.empleado = std::move(code);
    e.apellido = std::move(surnames);
    e.nombre = std::move(names);
    e.sexo = std::move(sex);
    e.ccosto = std::move(costCentre);
    e.f_ingreso = values::Date::fromYmd(2019, 2, 4);
    e.compania = "01";
    return e;
}

// Employee data is copied into the line, so later changes to emp do not reach it. The full name
// goes into one field: "Rojas" and "Ana" become "Rojas Ana".
suite::Dle line(std::string control, const suite::Emp& emp, std::string element, double quantity,
                std::string size) {
    suite::Dle d;
    d.cnsdlc = std::move(control);
    d.empleado = emp.empleado;
    d.clase_dota = std::move(element);
    d.fch_etg = kDelivered;
    d.apellido = emp.apellido + " " + emp.nombre;
    d.sexo = emp.sexo;
    d.ccosto = emp.ccosto;
    d.cnt_etg = quantity;
    d.tll_dte = std::move(size);
    d.compania = "01";
    return d;
}

void fillCatalogue(db::Connection& db) {
    suite::Ciu city{"05001", "Medellín"};
    db::insert(db, city);
    suite::Epr company{"01", "Confecciones Andinas S.A.S.", "900555111", "05001"};
    db::insert(db, company);
    // Each element is a copy, so its article can be derived before the insert: BOT01 gets
    // ART-BOT01.
    for (suite::Cdt element :
         {suite::Cdt{"BOT01", "Botas de seguridad punta de acero"},
          suite::Cdt{"CAM01", "Camisa de dril manga larga"}, suite::Cdt{"PAN01", "Pantalón de dril azul"}}) {
        element.articulo = "ART-" + element.clase_dota;
        db::insert(db, element);
    }
    values::Date before = values::Date::fromYmd(2025, 7, 1), beforeEnd = values::Date::fromYmd(2025, 12, 31);
    // C9 repeats element CAM01 in an earlier period, July to December 2025, delivered on its last
    // day.
    for (suite::Dlc control : {suite::Dlc{"C1", "CAM01", "", "", kDelivered, kStart, kEnd},
                               suite::Dlc{"C2", "PAN01", "", "", kDelivered, kStart, kEnd},
                               suite::Dlc{"C3", "BOT01", "", "", kDelivered, kStart, kEnd},
                               suite::Dlc{"C9", "CAM01", "", "", beforeEnd, before, beforeEnd}})
        db::insert(db, control);
}

// Needs the pdftotext program; the final "-" sends its text to the pipe. If the pipe cannot be
// opened the result is empty.
std::string pdfText(const std::string& pdf) {
    std::string out;
    FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Matches do not overlap: "aa" is counted twice in "aaaa". The searched text must not be empty, or
// the search would never advance.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

}  // namespace vouchertest
