/*
 * Shows the element catalogue with two dependent lists, the structure rules and the employees
 * assigned. Moving the highlight, or changing the sort or search, runs `follow`, which narrows
 * both lists to the highlighted element's code and returns them to their first row. Descriptions
 * and names that the listed rows do not hold are worked out per row through small helpers, which
 * the columns capture by reference and which therefore live as long as the window runs. Rows of
 * assigned employees also pass a self-service check before they show.
 */
#include "assignments/queries/assignments_by_element.hpp"

#include <map>

#include "common/browse.hpp"
#include "common/security.hpp"
#include "common/sort_and_search.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Drs;
using suite::Dte;
using suite::Emp;

namespace {

// The description of a rule's structure code: the user's company's code for a kind held per
// company, the shared code otherwise; blank when there is none. Each kind and code is read once.
class StructureDescriptions {
  public:
    explicit StructureDescriptions(Context& ctx) : ctx_{ctx} {}
    // Called for a row's description column. It finds the kind's definition first, because that
    // decides which table holds the code, and then answers from the cache or reads the code.
    std::string operator()(const Drs& rule) {
        auto kind = kinds_.find(rule.indice);
        if (kind == kinds_.end())
            kind = kinds_.emplace(rule.indice, qvlq::verdtr(ctx_, rule.indice, 0)).first;
        // GLO:INDICE names the kind of the last rule row loaded.
        ctx_.glo.indice = kind->second.name;
        // The separator keeps pairs apart that would otherwise join to the same text: kind "A"
        // with code "BC" and kind "AB" with code "C" would both give "ABC". The cache is consulted
        // after GLO:INDICE is set, so a cached description still updates it.
        std::string key = rule.indice + '\x1f' + rule.codindice;
        auto found = descriptions_.find(key);
        if (found != descriptions_.end()) return found->second;
        std::string description;
        // A nonzero `indporcia` means the code is kept per company, so the user's company is the
        // third part of the key; otherwise kind and code are enough.
        if (kind->second.dtr.indporcia != 0) {
            if (auto code = db::fetch<suite::Dtx>(ctx_.db(), {rule.indice, rule.codindice, ctx_.glo.ciausr}))
                description = code->descripcion;
        } else if (auto code = db::fetch<suite::Dts>(ctx_.db(), {rule.indice, rule.codindice})) {
            description = code->descripcion;
        }
        // A blank result is stored too, so a code without a description is not looked up again for
        // every row. The cut to 40 characters happens before storing.
        return descriptions_[key] = std::string{values::cutToCharacters(description, 40)};
    }

  private:
    Context& ctx_;
    std::map<std::string, qvlq::KindDefinition> kinds_;
    std::map<std::string, std::string> descriptions_;
};

}  // namespace

void SlcDte(Context& ctx) {
    // Affects the window title alone; the lists and their conditions are the same in both cases.
    bool protection = ctx.glo.boton[239] == 'P';
    SecuredWindow window{ctx,
                         "Qvdt:SlcDTE",
                         protection ? "Consultar Definición de Asignación por Elemento"
                                    : "Consultar Definición de Dotación por Elemento",
                         {"?CDT:CLASE_DOTA", "?loc:Descripcion", "?Close", "?Help", "?DTE:EMPLEADO"}};
    if (!window) return;

    Browse<Cdt> elements{ctx,
                         {{"Elemento", 12, &Cdt::clase_dota},
                          {"Descripción", 40, &Cdt::descripcion},
                          {"Tipo de Asignación", 11, &Cdt::tp_asig},
                          {"Sexo", 5, &Cdt::sexo},
                          {"Entregas por Estrucutura Administrativa ?", 20, &Cdt::indestruadm},
                          {"Estrucutura Administrativa", 20, &Cdt::indice}}};
    elements.setOrder(Sql{"CLASE_DOTA"});
    SortAndSearch family{ctx, elements,
                         SortAndSearchProfile{"Por Elemento", Sql{"UPPER(CLASE_DOTA)"}, "?CDT:CLASE_DOTA",
                                              "Elemento :", "Por Descripción", Sql{"UPPER(DESCRIPCION)"},
                                              Sql{"CLASE_DOTA"}, "?loc:Descripcion", "Descripción:", 12, 60}};

    // Declared ahead of `rules`, whose description column keeps a reference to it, so it is
    // destroyed after that list.
    StructureDescriptions structure{ctx};
    Browse<Drs> rules{ctx,
                      {{"Estructura", 12, &Drs::indice},
                       {"Codigo", 10, &Drs::codindice},
                       {"Descripcion", 28, [&](const Drs& r) { return structure(r); }},
                       {"Dias Minimos para Tener Derecho", 14, &Drs::dia_min, "@n10.2"},
                       {"Manejo por Nro de Salarios Minimos ?", 14, &Drs::indnrosalmin},
                       {"Tope Salarial Maximo", 11, &Drs::top_slr, "@n12.2"},
                       {"Fecha de Ultima Entrega", 11, &Drs::ult_etg, "@d6."}}};
    // Within one element the rows therefore run by INDICE and then CODINDICE, which is the order
    // the list's step locator on INDICE relies on.
    rules.setOrder(Sql{"CLASE_DOTA, INDICE, CODINDICE"});

    // Employees shown as surname, one blank and first names, cut to 30 characters; a missing
    // employee shows blank. Its column is a little wider than 30 average characters, so that a
    // name of accented capitals shows whole.
    Lookup<Emp> name{ctx, [](const Emp& e) {
                         std::string full = std::string{values::clip(e.apellido)} + " " +
                                            std::string{values::clip(e.nombre)};
                         return std::string{values::cutToCharacters(full, 30)};
                     }};
    Browse<Dte> assigned{ctx,
                         {{"Empleado", 12, &Dte::empleado},
                          {"Nombre", 34, [&](const Dte& d) { return name({d.empleado}); }},
                          {"Talla", 6, &Dte::talla},
                          {"Cantidad", 9, &Dte::cantidad, "@n8"},
                          {"Fecha de Ultima Entrega", 11, &Dte::ult_etg, "@d6."}}};
    assigned.setOrder(Sql{"CLASE_DOTA, EMPLEADO"});
    // Only the employees whom the user may see.
    assigned.setRowFilter([&](const Dte& d) {
        // Starts from a fresh record for each row, so nothing left by the previous employee
        // reaches the check; the employee must be in place before the call, which does not take it
        // as an argument.
        ctx.brf.selfsv = suite::SelfService{};
        ctx.brf.selfsv.empleado = d.empleado;
        return qvlq::o_verselfsv(ctx, 0, 1);
    });
    std::string employee;

    auto follow = [&] {
        // With no element highlighted, as in an empty catalogue, a default Cdt supplies the code,
        // so both ranges are still replaced and do not keep the previous element.
        std::string element = elements.highlighted().value_or(Cdt{}).clase_dota;
        rules.setRange(Sql{"CLASE_DOTA = "} << element);
        assigned.setRange(Sql{"CLASE_DOTA = "} << element);
        // A row position from the previous element may lie beyond the end of the new list, so both
        // return to the first row.
        rules.current = 0;
        assigned.current = 0;
    };
    family.onChanged(follow);
    // Needed once by hand: without it both lists would have no range until the first change of
    // highlight.
    follow();

    int rulesTab = 0, employeesTab = 0;
    window.run(ui::Column{
        ui::List{"?Browse:1", elements.headings(), elements, elements.current, 8}.onSelected(follow),
        family.sheet(),
        ui::Buttons{ui::Button{"?Help", "&Ayuda",
                               [&] {
                                   brf55::o_traertf(ctx, "Qvdt_SlcDTE", ctx.brf.aplicacion, "QVDT",
                                                    "Qvdt:SlcDTE");
                               }},
                    ui::Close{"&Salir", "?Close"}},
        ui::Row{
            ui::Sheet{"?Sheet2",
                      rulesTab,
                      {ui::Tab{"Por Estructura",
                               {ui::List{"?Browse:2", rules.headings(), rules, rules.current, 7}.onTyped(
                                   rules.stepLocator(Sql{"INDICE"}))}}}},
            ui::Sheet{
                "?Sheet3",
                employeesTab,
                {ui::Tab{"Por Empleados",
                         {ui::Form{ui::Entry{"?DTE:EMPLEADO", "Empleado:", employee, "@s20"}.onAccepted([&] {
                              // The search adds to the range set by `follow`, so it moves within
                              // the employees of the highlighted element. Trailing blanks in the
                              // typed text are dropped first.
                              assigned.locate(Sql{"EMPLEADO"}, std::string{values::clip(employee)});
                          })},
                          ui::List{"?Browse:3", assigned.headings(), assigned, assigned.current, 6}}}}}},
    });
}

}  // namespace qvdt
