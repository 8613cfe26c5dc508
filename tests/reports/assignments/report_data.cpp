/*
 * Builds a small fixed company in a database and runs a report's feeder so that a test can compare
 * the printed pages as plain lines. fillCompany writes the rows, and level makes the
 * classification entries a test puts in its context. feed starts a procedure, lets the test set
 * its values, builds the layout from them, runs the feeder and turns each finished page into lines
 * with linesOf. count and allLines work on those lines afterwards.
 */
#include "reports/assignments/report_data.hpp"

#include <algorithm>
#include <map>

#include "runtime/db/records.hpp"
#include "runtime/report/run.hpp"
#include "runtime/ui/option.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace assignment_test {

namespace {

// Everyone gets the same suc_cia and oficio, so rows differ just in the parameters; leaving out
// the last two gives a blank state in company 01.
suite::Emp employee(const char* code, const char* surname, const char* names, const char* costCentre,
                    const char* state = "", const char* company = "01") {
    suite::Emp e;
    e.empleado = code;
    e.apellido = surname;
    e.nombre = names;
    e.ccosto = costCentre;
    e.estado = state;
    e.compania = company;
    e.suc_cia = "B1";
    e.oficio = "A1";
    return e;
}

suite::Dte assignment(const char* employee, const char* element, const char* size, double quantity,
                      std::uint8_t state = 1) {
    suite::Dte d;
    d.empleado = employee;
    d.clase_dota = element;
    d.talla = size;
    d.cantidad = quantity;
    d.estado = state;
    return d;
}

}  // namespace

void fillCompany(db::Connection& db) {
    auto add = [&db](auto row) { db::insert(db, row); };
    // The settings row over which the one-row reports run.
    add(suite::Vsv{"Rpt:Logo", "Logo de los informes", "Alfanumerica", ""});
    add(suite::Dtr{"Ccosto", "Centro de costo", 0, "Centro de Costo"});
    add(suite::Dtr{"Sucursal", "Sucursal", 1, "Sucursal"});
    add(suite::Dts{"Ccosto", "001", "Administración"});
    add(suite::Dts{"Ccosto", "002", "Planta de producción"});
    add(suite::Dtx{"Sucursal", "B1", "01", "Norte", "", "800222", "Textiles del Norte"});

    suite::Cdt shirt{"CAMISA", "Camisa de dril"};
    shirt.tp_asig = "Automatica";
    shirt.sexo = "U";
    shirt.articulo = "ART-CAM";
    suite::Cdt helmet{"CASCO", "Casco de seguridad"};
    helmet.tp_asig = "Automatica";
    helmet.ind_per = 1;
    helmet.sexo = "U";
    suite::Cdt glasses{"GAFAS", "Gafas de protección"};
    glasses.tp_asig = "Manual";
    glasses.ind_per = 1;
    glasses.sexo = "U";
    for (const suite::Cdt& element : {shirt, helmet, glasses}) add(element);

    // E02 and E03 differ in their code alone, so a report that grouped by name would merge their
    // shirts, 3 and 1, into one 4.
    for (const suite::Emp& e :
         {employee("E01", "Peña Núñez", "José Ángel", "001"), employee("E02", "Gómez", "Ana", "001"),
          employee("E03", "Gómez", "Ana", "001"), employee("E04", "Ruiz", "Luis", "002", "R"),
          employee("E05", "Zapata", "Marta", "002", "", "02"), employee("E06", "Álvarez", "Pedro", "002")})
        add(e);

    // Cost centre 001 holds shirts for 2 + 3 + 1 = 6, of which the 1 has state 0; a sum over state
    // 1 gives 5.
    for (const suite::Dte& d : {assignment("E01", "CAMISA", "M", 2), assignment("E01", "CASCO", "U", 1),
                                assignment("E02", "CAMISA", "S", 3), assignment("E02", "ZAPATO", "41", 1),
                                assignment("E03", "CAMISA", "L", 1, 0), assignment("E03", "GAFAS", "", 1),
                                assignment("E04", "CAMISA", "M", 2), assignment("E05", "CAMISA", "XL", 4),
                                assignment("E06", "CAMISA", "M", 6), assignment("E99", "CAMISA", "M", 9)})
        add(d);
}

suite::QclEntry level(std::string name, std::string column, int priority, std::string from, std::string to,
                      std::uint8_t perCompany) {
    suite::QclEntry e;
    e.clasifica = std::move(name);
    // Copies from the member, because name has already been moved from.
    e.nombre = e.clasifica;
    e.campo = std::move(column);
    e.cns = e.orden_cns = priority;
    e.desde = std::move(from);
    e.hasta = std::move(to);
    e.tipo = perCompany;
    return e;
}

std::vector<std::string> linesOf(const report::Page& page) {
    std::vector<const report::TextOp*> texts;
    // The pointers lead into page.ops, so they hold while the caller's page lives; the lines
    // returned are copies.
    for (const auto& op : page.ops)
        if (const auto* text = std::get_if<report::TextOp>(&op); text && !text->text.empty())
            texts.push_back(text);
    std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->y < b->y; });
    // Texts less than a third of a line apart stand on one line.
    std::vector<std::vector<const report::TextOp*>> rows;
    for (const auto* text : texts) {
        // The distance is taken from the row's first text, not the latest: at y 100, 150 and 170
        // the third is 70 below the first and opens a new row.
        if (rows.empty() || text->y - rows.back().front()->y > 60) rows.emplace_back();
        rows.back().push_back(text);
    }
    std::vector<std::string> lines;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x < b->x; });
        std::string line;
        for (const auto* text : row) line += (line.empty() ? "" : " | ") + text->text;
        lines.push_back(line);
    }
    return lines;
}

Fed feed(const LayoutOf& layout, const Feeder& feeder, const std::function<void(qvdt::Context&)>& prepare) {
    Fed fed;
    // The procedure writes to fed by reference from its own thread, so feed must not return before
    // the wait below.
    qvdt::startProcedure("Prueba", [&](qvdt::Context& ctx) {
        // Set before prepare, so that a test can put another company in its place.
        ctx.glo.ciausr = "01";
        if (prepare) prepare(ctx);
        // The layout may depend on the values, so it is built after prepare.
        report::Run run{layout(ctx.glo)};
        fed.printed = feeder(ctx, run, fed.output);
        for (const auto& page : run.finish().pages) fed.pages.push_back(linesOf(page));
    });
    ui::waitForAllOptions();
    return fed;
}

// Counts lines, not occurrences: a line with the text twice adds 1, and an empty text matches each
// line.
int count(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != l.npos; }));
}

std::vector<std::string> allLines(const Fed& fed) {
    std::vector<std::string> out;
    for (const auto& page : fed.pages) out.insert(out.end(), page.begin(), page.end());
    return out;
}

}  // namespace assignment_test
