/*
 * Shows employees, the elements assigned to the highlighted one and the deliveries of the
 * highlighted assignment. Settings read at the start decide the filter on employees; after that
 * control runs downwards, a change of employee resetting the assignments and these in turn the
 * deliveries. Details kept in other tables, such as trade descriptions and delivery controls, are
 * read when a row needs them and cached for the life of the window. The window can also serve as a
 * lookup, in which case the chosen employee is handed back through the shared EMP buffer and the
 * response.
 */
#include "assignments/queries/delivery_history.hpp"

#include <cstdint>
#include <cstdlib>
#include <map>

#include "common/browse.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Dte;
using suite::Emp;

namespace {

// Both parts are clipped before joining, so padding in the surname does not widen the gap: "PEREZ
// " and "ANA" give "PEREZ ANA". The blank between them is added even when one part is empty.
std::string fullName(const Emp& e) {
    return std::string{values::clip(e.apellido)} + " " + std::string{values::clip(e.nombre)};
}

// Descriptions of trades, each read once per window.
class Trades {
  public:
    explicit Trades(Context& ctx) : ctx_{ctx} {}
    // The cache keeps the whole description and the cut is made on each call, because the employee
    // list asks for 50 characters and the delivery list for 30 of the same trade.
    std::string operator()(const std::string& trade, std::size_t characters) {
        auto found = cache_.find(trade);
        if (found == cache_.end())
            found = cache_.emplace(trade, qvlq::describedts(ctx_, "Oficio", trade)).first;
        return std::string{values::cutToCharacters(found->second, characters)};
    }

  private:
    Context& ctx_;
    std::map<std::string, std::string> cache_;
};

// The employees listed: those of the user's company when the setting asks for it, only active
// ones when the user may not see retired staff, and only those the self-service check lets the
// user see. All three are conditions of the list's statement, so the list still reads a page at
// a time however many employees there are.
Sql employeeFilter(Context& ctx, bool ownCompanyOnly, bool activeOnly) {
    // Each restriction is added only when it applies, so there may be none to three terms. The
    // state condition carries its own parentheses because its OR would otherwise take in the terms
    // joined to it by AND.
    std::vector<Sql> terms;
    if (ownCompanyOnly) terms.push_back(Sql{"COMPANIA = "} << ctx.glo.compania);
    if (activeOnly) terms.push_back(Sql{"(ESTADO IS NULL OR ESTADO = '')"});
    // An empty optional means that self-service sets no limit for this user, and no term is added.
    if (auto visible = qvlq::selfServiceCondition(ctx, "EMP")) terms.push_back(*visible);
    return Sql::join(terms, " AND ");
}

}  // namespace

void SlcEmpDte(Context& ctx) {
    SecuredWindow window{
        ctx,
        "Qvdt:SlcEMPDTE",
        "Historia Entregas por Empleado",
        {"?EMP:EMPLEADO", "?EMP:APELLIDO", "?EMP:DOCTO_IDENT", "?Close", "?Help", "?Select:2"}};
    if (!window) return;

    // The settings, in the order the suite reads them.
    ctx.glo.verfoto = "N";
    // Stays "N" unless the general setting below is filled in, so without that setting retired
    // employees are listed as well.
    std::string retired = "N";
    ctx.glo.rutafoto = qvlq::leervsv(ctx, "Emp:Foto", 0, "Foto del Empleado", "Alfanumerica", "");
    // A byte, as the suite keeps the flag.
    auto companyFlag = static_cast<std::uint8_t>(std::strtol(
        qvlq::leervsv(ctx, "EmpXCia", 0, "Empleados por Compania", "Numerica", "0").c_str(), nullptr, 10));
    // The setting's text passes through strtol and then a byte: "1" turns the limit on, text that
    // does not start with a number gives 0, and "256" wraps to 0 and leaves it off.
    bool ownCompanyOnly = companyFlag != 0;
    std::string retiredByUser = qvlq::leervsv(
        ctx, "EmpRet", 0, "Ver Empleados Retirados por Condicion del Usuario ", "Alfanumerica", "");
    qvlq::leervsv(ctx, "Emp:SegCtl", 0, "Ver Empleados Selfservice por Condicion de Controles ",
                  "Alfanumerica", "N");
    // Clipped because it is appended to setting names: with padding left in, the name asked for
    // would have trailing blanks.
    std::string user{values::clip(ctx.glo.usuario)};
    // The user's own photo setting is consulted only when a photo path exists; otherwise `verfoto`
    // keeps the "N" given above.
    if (!values::clip(ctx.glo.rutafoto).empty())
        ctx.glo.verfoto = qvlq::leervsv(ctx, "Emp:Foto" + user, 0, "Verifica si el Usuario puede ver la foto",
                                        "Alfanumerica", "S");
    if (!values::clip(retiredByUser).empty())
        retired = qvlq::leervsv(ctx, "EmpRet" + user, 0,
                                "Verifica si el Usuario Ve o No  Empleados Retirados ", "Alfanumerica", "S");
    // "S" narrows the list to active employees. For example, a filled general setting and a user
    // value of "s " give "S" after clipping and upper-casing, so the state condition is added;
    // with a blank general setting the value is still "N" and it is not.
    bool activeOnly = values::upper(values::clip(retired)) == "S";

    // Shared by the employee and delivery lists, so a trade read for one is ready for the other.
    // It must outlive both, since their columns refer to it.
    Trades trades{ctx};
    using Column = Browse<Emp>::Column;
    // Gives a column the SQL order used when its heading is clicked. It works on its own copy, so
    // the calls can be nested with `grouped` inside the list of columns.
    auto ordered = [](Column column, Sql order) {
        column.order = std::move(order);
        return column;
    };
    auto grouped = [](Column column, std::string group) {
        column.group = std::move(group);
        return column;
    };
    // Composing the name column also writes it to `ctx.glo.apenmb`, which therefore holds the name
    // of the row composed last, not necessarily the highlighted one.
    Browse<Emp> employees{
        ctx,
        {ordered({"Empleado", 12, &Emp::empleado}, Sql{"EMPLEADO"}),
         // The name orders by the surname, not by the name as composed.
         ordered({"Apellidos                Nombre", 36,
                  [&](const Emp& e) { return ctx.glo.apenmb = fullName(e); }},
                 Sql{"APELLIDO"}),
         ordered({"Documento de Identidad", 14, &Emp::docto_ident}, Sql{"DOCTO_IDENT"}),
         grouped(ordered({"Antiguedad", 11, &Emp::f_antiguedad, "@d6."}, Sql{"F_ANTIGUEDAD"}), "Fechas"),
         grouped(ordered({"Ingreso", 11, &Emp::f_ingreso, "@d6."}, Sql{"F_INGRESO"}), "Fechas"),
         ordered({"Estado", 6, &Emp::estado}, Sql{"ESTADO"}),
         ordered({"Area", 10, &Emp::area}, Sql{"AREA"}),
         ordered({"Oficio", 10, &Emp::oficio}, Sql{"OFICIO"}),
         // Worked out per row: a click on its heading leaves the order as it was.
         {"Desc oficio", 30, [&](const Emp& e) { return trades(e.oficio, 50); }},
         ordered({"Departamento", 13, &Emp::dpto}, Sql{"DPTO"}),
         grouped(ordered({"Tipo de Nómina", 8, &Emp::tipo_nom}, Sql{"TIPO_NOM"}), "Nomina"),
         grouped(ordered({"Clase de Nómina", 8, &Emp::clase_nom}, Sql{"CLASE_NOM"}), "Nomina"),
         ordered({"Centro de Costo", 10, &Emp::ccosto}, Sql{"CCOSTO"}),
         ordered({"Grupo", 8, &Emp::grupo}, Sql{"GRUPO"}),
         ordered({"Subgrupo", 8, &Emp::subgrupo}, Sql{"SUBGRUPO"}),
         ordered({"Ubicacion Geografica", 10, &Emp::ubicacion}, Sql{"UBICACION"}),
         ordered({"Seccion", 8, &Emp::seccion}, Sql{"SECCION"}),
         ordered({"Clase de Empleado", 8, &Emp::clase_emp}, Sql{"CLASE_EMP"}),
         ordered({"Nivel", 6, &Emp::nivel}, Sql{"NIVEL"}),
         ordered({"Sucursal", 8, &Emp::suc_cia}, Sql{"SUC_CIA"}),
         ordered({"Jornada", 6, &Emp::jornada}, Sql{"JORNADA"}),
         ordered({"Horas por Jornada", 8, &Emp::n_hrs_p, "@n8.2"}, Sql{"N_HRS_P"})}};
    // The filter is built once from the settings above and is separate from the order, so changing
    // tabs or clicking a heading does not lift the restrictions.
    employees.setFilter(employeeFilter(ctx, ownCompanyOnly, activeOnly));
    // The surname tab also orders by NOMBRE and EMPLEADO, since many employees can share a
    // surname; without them rows with equal surnames would have no fixed order between pages.
    TabOrders<Emp> tabs{employees,
                        {{"Por Empleado",
                          Sql{"EMPLEADO"},
                          "?EMP:EMPLEADO",
                          "Empleado :",
                          [](const Emp& e) { return e.empleado; },
                          {},
                          20},
                         {"Por Apellido",
                          Sql{"APELLIDO, NOMBRE, EMPLEADO"},
                          "?EMP:APELLIDO",
                          "Apellidos :",
                          [](const Emp& e) { return e.apellido; },
                          {},
                          40},
                         {"Por Documento",
                          Sql{"DOCTO_IDENT"},
                          "?EMP:DOCTO_IDENT",
                          "Documento de Identidad :",
                          [](const Emp& e) { return e.docto_ident; },
                          {},
                          20}}};

    Lookup<Cdt> element{ctx, [](const Cdt& c) { return c.descripcion; }};
    Browse<Dte>::Column state{"Est", 4, [](const Dte& d) { return std::to_string(d.estado); }};
    state.icons = {"Checkon.ico", "checkoff.ico"};
    // The result is an index into `icons`, not the state itself, so the values run the other way:
    // a state of 1 gives 0, the checked icon, and a state of 0 gives 1, the unchecked one.
    state.icon = [](const Dte& d) { return d.estado != 0 ? 0 : 1; };
    state.tip = "Si está chequeado es Activo";
    Browse<Dte> assigned{ctx,
                         {state,
                          {"Elemento", 12, &Dte::clase_dota},
                          {"Descripción", 36, [&](const Dte& d) { return element({d.clase_dota}); }},
                          {"Talla", 6, &Dte::talla},
                          {"Cantidad", 9, &Dte::cantidad, "@n8"},
                          {"Ultimo cambio", 11, &Dte::ult_etg, "@d6."},
                          {"Empleado", 0, &Dte::empleado}}};
    // As the range fixes EMPLEADO, the visible order is by CLASE_DOTA, the column that the list's
    // step locator searches.
    assigned.setOrder(Sql{"EMPLEADO, CLASE_DOTA"});

    // The control of each delivery line, read once; a line whose control is gone shows blanks.
    std::map<std::string, Dlc> controls;
    // Six columns of a delivery row take their value from its control, so without the cache
    // drawing one row would send the same query six times.
    auto control = [&](const Dle& line) -> const Dlc& {
        auto found = controls.find(line.cnsdlc);
        if (found == controls.end()) {
            auto read = db::first<Dlc>(
                ctx.db(), Sql{" WHERE CLASE_DOTA = "} << line.clase_dota << " AND CNSDLC = " << line.cnsdlc);
            // A missing control is stored as a default Dlc, so its absence is remembered and the
            // query is not repeated on each redraw.
            found = controls.emplace(line.cnsdlc, read.value_or(Dlc{})).first;
        }
        // Returning a reference is sound because std::map does not move its entries when others
        // are added, and nothing is erased while the window runs.
        return found->second;
    };
    values::Picture day{"@d6."};
    // Turns a control's date into text for columns that compute their value and so have no picture
    // of their own. Padding is removed on both sides, and a date that formats to blanks alone
    // becomes an empty string; the test for npos must come before substr, which would throw on
    // that position.
    auto date = [day](values::Date d) {
        std::string text = values::format(day, d);
        auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? std::string{} : std::string{values::clip(text.substr(first))};
    };
    using Line = Browse<Dle>::Column;
    // Does for delivery columns what `grouped` does for employee columns; the column types differ,
    // so one lambda cannot take both.
    auto inGroup = [](Line column, std::string group) {
        column.group = std::move(group);
        return column;
    };
    Browse<Dle> deliveries{
        ctx,
        {inGroup({"Fecha", 11, [&](const Dle& l) { return date(control(l).fch_etg); }}, "Entrega"),
         inGroup({"Estado", 6, &Dle::estado}, "Entrega"),
         inGroup({"Cantidad Entregada", 9, &Dle::cnt_etg, "@n9"}, "Entrega"),
         inGroup({"Talla", 6, &Dle::tll_dte}, "Entrega"),
         inGroup({"Desde", 11, [&](const Dle& l) { return date(control(l).fini); }}, "Periodo"),
         inGroup({"Hasta", 11, [&](const Dle& l) { return date(control(l).ffin); }}, "Periodo"),
         {"Nro Entrega", 6, [&](const Dle& l) { return control(l).nro_etg; }, ui::Align::Right},
         {"Desc. Oficio", 30, [&](const Dle& l) { return trades(l.oficio, 30); }},
         {"Oficio", 0, &Dle::oficio},
         {"Indice:", 12, [&](const Dle& l) { return control(l).indice; }},
         {"Estructura", 12, [&](const Dle& l) { return control(l).codindice; }}}};
    // Sorting uses the FCH_ETG column of the delivery line itself, whereas the "Fecha" column
    // shows the date of its control, which is read row by row and is not part of this statement.
    deliveries.setOrder(Sql{"EMPLEADO, CLASE_DOTA, FCH_ETG"});

    // What the group "Estructura Adm" shows: the highlighted employee.
    Emp shown;
    auto followAssignment = [&] {
        Dte a = assigned.highlighted().value_or(Dte{});
        // Both values are needed: the employee alone would bring in deliveries of other elements,
        // and the element alone those of other employees. With no assignment highlighted, the
        // values of a default Dte replace the old range.
        deliveries.setRange(Sql{"EMPLEADO = "} << a.empleado << " AND CLASE_DOTA = " << a.clase_dota);
        deliveries.current = 0;
    };
    auto followEmployee = [&] {
        // Assigned in place and never replaced by another object, because the fields of the group
        // "Estructura Adm" are bound to the members of `shown`.
        shown = employees.highlighted().value_or(Emp{});
        tabs.follow();
        // The new range and row must be set before followAssignment runs, since that reads the
        // highlighted assignment; in the reverse order the deliveries would still be those of the
        // previous employee.
        assigned.setRange(Sql{"EMPLEADO = "} << shown.empleado);
        assigned.current = 0;
        followAssignment();
    };
    // Fills the group and both dependent lists for the first employee before the window is
    // displayed.
    followEmployee();

    auto choose = [&] {
        // With no row highlighted nothing happens and the window stays open. Otherwise the record
        // goes into the buffer before the window closes, so that the caller finds it there when
        // the response says completed.
        if (auto chosen = employees.highlighted()) {
            ctx.buffer<Emp>() = *chosen;
            window.response = suite::RequestCompleted;
            window.close();
        }
    };
    // Activating a row picks the employee only when the window was opened to select a record; when
    // it is used for browsing, activation does nothing.
    bool lookup = window.request() == suite::SelectRecord;
    int assignedTab = 0, deliveriesTab = 0;
    // Takes the value by reference and passes it on to the label, so callers must supply a string
    // that outlives the window's run, as the members of `shown` do.
    auto field = [&](std::string name, std::string caption, std::string& value) {
        return ui::Label{std::move(name), std::move(caption), value, "@s12"};
    };

    window.run(ui::Column{
        ui::List{"?Browse:1", employees.headings(), employees, employees.current, 7}
            .onSelected(followEmployee)
            .onActivated([&] {
                if (lookup) choose();
            })
            .standsFor("?Select:2")
            .onHeading([&](int column) {
                // False is returned for a column without an order, such as "Desc oficio", and then
                // nothing is refreshed. After a real change of order another employee may be
                // highlighted, so the dependent lists have to follow.
                if (employees.orderByColumn(column)) followEmployee();
            }),
        ui::Row{tabs.sheet("?CurrentTab", followEmployee), ui::Image{"?Image1", "BRENAK.JPG", 14, 4},
                ui::Buttons{selectButton(window, choose),
                            ui::Button{"?Help", "&Ayuda",
                                       [&] {
                                           brf55::o_traertf(ctx, "Qvdt_SlcEMPDTE", ctx.brf.aplicacion, "QVDT",
                                                            "Qvdt:SlcEMPDTE");
                                       }},
                            ui::Close{"&Salir", "?Close"}}},
        ui::Row{
            ui::Column{
                ui::Sheet{"?Sheet2",
                          assignedTab,
                          {ui::Tab{"Elementos Asignados",
                                   {ui::List{"?Browse:2", assigned.headings(), assigned, assigned.current, 5}
                                        .onSelected(followAssignment)
                                        .onTyped(assigned.stepLocator(Sql{"CLASE_DOTA"}))}}}},
                ui::Sheet{"?Sheet3",
                          deliveriesTab,
                          {ui::Tab{"Entregas",
                                   {ui::List{"?Browse:3", deliveries.headings(), deliveries,
                                             deliveries.current, 4}}}}}},
            ui::Group{"Estructura Adm",
                      {ui::Form{field("?EMP:AREA", "Area :", shown.area),
                                field("?EMP:SECCION", "Seccion :", shown.seccion),
                                field("?EMP:UBICACION", "Ubicacion :", shown.ubicacion),
                                field("?EMP:DPTO", "Depto :", shown.dpto),
                                field("?EMP:CLASE_EMP", "Clase Empleado", shown.clase_emp),
                                field("?EMP:GRUPO", "Grupo :", shown.grupo),
                                field("?EMP:SUBGRUPO", "Subgrupo :", shown.subgrupo),
                                field("?EMP:OFICIO", "Oficio", shown.oficio),
                                field("?EMP:CCOSTO", "Ccosto :", shown.ccosto),
                                field("?EMP:NIVEL", "Nivel", shown.nivel),
                                field("?EMP:SUC_CIA", "Sucursal :", shown.suc_cia)}}}},
    });
    // Only `choose` sets the completed response in this function; any other result is reported as
    // cancelled, so a caller should not use the EMP buffer as a choice unless it sees completed.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace qvdt
