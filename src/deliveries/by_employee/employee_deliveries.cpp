/*
 * Runs the window where a clerk works on one employee's deliveries: a list of employees on top,
 * the delivery lines of the highlighted one below. A click, a change of tab, a search or a new
 * sort order ends in follow(), which copies the highlighted row, ranges the lower list by its code
 * and hands over to linesFilter(), where the lines are queried again and the lookup caches
 * emptied. The period is kept in the shared context, so the date entries, the lookup, the
 * generation and the voucher work on the same two dates. The delivery form and the voucher take
 * their input from the context, which has to be filled just before each call.
 */
#include "deliveries/by_employee/employee_deliveries.hpp"

#include <filesystem>
#include <map>

#include "common/browse.hpp"
#include "common/procedure_calls.hpp"
#include "common/run_log.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "deliveries/by_employee/delivery_form.hpp"
#include "deliveries/by_employee/employee_generation.hpp"
#include "runtime/db/records.hpp"
#include "runtime/report/run.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dlc;
using suite::Dle;
using suite::Emp;

namespace {

constexpr const char* kCalendarClosed =
    "El calendario de inventario está cerrado para el año - mes - bodega y compañia seleccionado ";

// Returns an owned string, so the result can be joined or kept after the source text is gone.
std::string clipped(std::string_view text) {
    return std::string{values::clip(text)};
}

// A blank employee gives a single space rather than an empty string, because the separator is
// added in either case.
std::string fullName(const Emp& e) {
    return clipped(e.apellido) + " " + clipped(e.nombre);
}

// Records read by key and kept for the window's lists; a missing one reads blank.
template <db::Declared R>
class Records {
  public:
    explicit Records(Context& ctx) : ctx_{ctx} {}
    // The reference points into the map: reading further keys leaves it valid, forget() does not.
    // A key that is not found is kept as a blank record too, so it is not asked for again until
    // the cache is emptied. If the fetch throws, nothing is stored and the next call tries again.
    const R& operator()(const std::string& key) {
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(key, db::fetch<R>(ctx_.db(), {key}).value_or(R{})).first;
        return found->second;
    }
    // linesFilter() calls this on each refresh, so that descriptions and periods changed elsewhere
    // are read again when the list is next drawn.
    void forget() { cache_.clear(); }

  private:
    Context& ctx_;
    std::map<std::string, R> cache_;
};

// The period columns are computed by a function and carry no picture of their own, unlike the date
// columns bound to a field, so the text is formatted here.
std::string d6(values::Date date) {
    return clipped(values::format(values::Picture{"@d6.b"}, date));
}

// The logo shown beside the employees: the suite's own, else the module's; a relative name is
// looked for in the current folder, then among the program's resources.
std::string logoPath(std::string_view configured) {
    std::string name = values::clip(configured).empty() ? std::string{"BRENAK.JPG"} : clipped(configured);
    std::filesystem::path path{name};
    // A name the system cannot even look up (too long, say) is as missing as one that is not there.
    std::error_code unreadable;
    // Only a relative name is looked for. An absolute path is returned as it is, and the path
    // built from the resource folder is not tested either, so the result may name a file that does
    // not exist.
    if (path.is_relative() && !std::filesystem::exists(path, unreadable))
        path = std::filesystem::path{report::resourceFolder()} / name;
    return path.string();
}

// A column whose heading, when clicked, orders the list by `order`.
Browse<Emp>::Column by(Browse<Emp>::Column column, Sql order) {
    // The order travels inside the column, where the heading handler in run() reaches it through
    // orderByColumn(). The columns of the delivery list are not built with this function and that
    // list has no heading handler, so it keeps the order set in run().
    column.order = std::move(order);
    return column;
}

// A column shown under the heading of its group.
template <typename R>
typename Browse<R>::Column under(const std::string& group, typename Browse<R>::Column column) {
    // R appears only inside a nested type name, from which the compiler cannot deduce it, so each
    // call has to spell it out, as in under<Dle>(...).
    column.group = group;
    return column;
}

// Holds the state of one opening of the window. The columns of lines_ keep lambdas that capture
// this and read element_ and control_, so the object must stay where it was built: the lambdas of
// a copy would still read the first one.
class EmployeeDeliveries {
  public:
    explicit EmployeeDeliveries(Context& ctx)
        : ctx_{ctx},
          employees_{
              ctx,
              {by({"Empleado", 12, &Emp::empleado}, Sql{"EMPLEADO"}),
               // The name as composed orders by the surname.
               by({"Apellidos                Nombre", 36, [](const Emp& e) { return fullName(e); }},
                  Sql{"APELLIDO"}),
               by({"Documento de Identidad", 25, &Emp::docto_ident}, Sql{"DOCTO_IDENT"}),
               under<Emp>("Fechas", by({"Antiguedad", 12, &Emp::f_antiguedad, "@d6."}, Sql{"F_ANTIGUEDAD"})),
               under<Emp>("Fechas", by({"Ingreso", 11, &Emp::f_ingreso, "@d6."}, Sql{"F_INGRESO"})),
               by({"Estado", 7, &Emp::estado}, Sql{"ESTADO"}), by({"Area", 10, &Emp::area}, Sql{"AREA"}),
               by({"Oficio", 10, &Emp::oficio}, Sql{"OFICIO"}),
               by({"Departamento", 15, &Emp::dpto}, Sql{"DPTO"}),
               under<Emp>("Nomina", by({"Tipo de Nómina", 17, &Emp::tipo_nom}, Sql{"TIPO_NOM"})),
               under<Emp>("Nomina", by({"Clase de Nómina", 18, &Emp::clase_nom}, Sql{"CLASE_NOM"})),
               by({"Centro de Costo", 16, &Emp::ccosto}, Sql{"CCOSTO"}),
               by({"Grupo", 8, &Emp::grupo}, Sql{"GRUPO"}),
               by({"Subgrupo", 10, &Emp::subgrupo}, Sql{"SUBGRUPO"}),
               by({"Ubicacion Geografica", 21, &Emp::ubicacion}, Sql{"UBICACION"}),
               by({"Seccion", 8, &Emp::seccion}, Sql{"SECCION"}),
               by({"Clase de Empleado", 18, &Emp::clase_emp}, Sql{"CLASE_EMP"}),
               by({"Nivel", 8, &Emp::nivel}, Sql{"NIVEL"}), by({"Seccion", 8, &Emp::seccion}, Sql{"SECCION"}),
               by({"Sucursal", 9, &Emp::suc_cia}, Sql{"SUC_CIA"}),
               by({"Jornada", 9, &Emp::jornada}, Sql{"JORNADA"}),
               by({"Horas por Jornada", 18, &Emp::n_hrs_p, "@n6.2"}, Sql{"N_HRS_P"}),
               by({"Division", 9, &Emp::division}, Sql{"DIVISION"}),
               by({"Subdivision", 12, &Emp::subdivision}, Sql{"SUBDIVISION"}),
               by({"Proyecto", 9, &Emp::proyecto}, Sql{"PROYECTO"})}},
          element_{ctx},
          control_{ctx},
          lines_{
              ctx,
              {under<Dle>("Elemento", {"Codigo", 12, &Dle::clase_dota}),
               under<Dle>("Elemento", {"Descripción", 30,
                                       [this](const Dle& l) { return element_(l.clase_dota).descripcion; }}),
               under<Dle>("Periodo",
                          {"Fecha Inicial", 13, [this](const Dle& l) { return d6(control_(l.cnsdlc).fini); },
                           ui::Align::Right}),
               under<Dle>("Periodo",
                          {"Fecha Final", 12, [this](const Dle& l) { return d6(control_(l.cnsdlc).ffin); },
                           ui::Align::Right}),
               {"Cantidad", 9, &Dle::cnt_etg, "@n-7.0"},
               under<Dle>("Entrega", {"Talla", 8, &Dle::tll_dte}),
               under<Dle>("Entrega", {"Fecha", 11, &Dle::fch_etg, "@d6."}),
               {"Consecutivo", 20, &Dle::cnsdlc},
               {"Empleado", 12, &Dle::empleado},
               {"Estado de La entrega", 22, &Dle::estado},
               {"Centro de Costo", 16, &Dle::ccosto},
               // Its heading takes two lines, so that the whole list fits a screen of 1366.
               {"Maneja Estrucutura Administrativa ?", 20,
                [this](const Dle& l) { return element_(l.clase_dota).indestruadm; }}}} {}

    // Prepares everything before the window is drawn: the employee range, the minimum salary, the
    // period, both orders and the first employee's lines. window_ points to a local variable of
    // this method, so the handlers that use it may run only while this call is active.
    void run() {
        SecuredWindow window{
            ctx_,
            "Qvdt:SlcEntEMP",
            "Entrega de Elementos por Empleado",
            {"?EMP:EMPLEADO", "?EMP:APELLIDO", "?EMP:DOCTO_IDENT", "?Close", "?Help", "?Button8", "?Insert",
             "?Change", "?Delete", "?Button7", "?Recibo", "?Select:2"}};
        // Leaving here touches neither window_ nor the dates in the context.
        if (!window) return;
        window_ = &window;
        auto& glo = ctx_.glo;
        employeeFilter();
        by_employee::MinimumSalary minimum = by_employee::readMinimumSalary(ctx_);
        // This test comes before the chosen salary is used, because readMinimumSalary() returns
        // early and leaves that value unset when the legal one is not above zero. A table that
        // could not be read ends here as well.
        if (minimum.legal <= 0) {
            ui::message(ctx_.option(), "Tabla ESSO SAL_MIN_LEGA = 0  ", "Atencion");
            return;
        }
        minimumSalary_ = minimum.chosen;
        // The end date is emptied on purpose of the flow below: until the clerk gives one,
        // periodGiven() refuses both an insert and a generation.
        glo.fch_ini = glo.fch_etg;
        glo.fch_fnl = {};

        // Both orders are set before follow(), which takes the highlighted employee and ranges the
        // lower list from it.
        employees_.setOrder(Sql{"EMPLEADO"});
        lines_.setOrder(Sql{"EMPLEADO, CLASE_DOTA, FCH_ETG"});
        follow();

        // The three buttons are named variables, not written inside the layout, so that hidden can
        // be set before the layout receives them.
        ui::Button insert{"?Insert", "&Insertar", [&] { openForm(suite::InsertRecord); }};
        ui::Button change{"?Change", "&Cambiar", [&] { openForm(suite::ChangeRecord); }};
        ui::Button remove{"?Delete", "&Borrar", [&] { openForm(suite::DeleteRecord); }};
        // When rights() is 0 the permission flags are not consulted and the buttons stay as built.
        // Otherwise a flag of 0 hides its own button: a_adi the insert, a_mod the change, a_bor
        // the delete.
        if (window.rights() != 0) {
            insert.hidden = ctx_.brf.a_adi == 0;
            change.hidden = ctx_.brf.a_mod == 0;
            remove.hidden = ctx_.brf.a_bor == 0;
        }
        std::string logo = logoPath(ctx_.brf.logo);

        window.run(ui::Column{
            ui::Row{
                ui::Column{
                    ui::Sheet{"?Sheet1",
                              tab_,
                              {ui::Tab{"Por Empleado",
                                       {ui::Form{ui::Entry{"?EMP:EMPLEADO", "Empleado :", byCode_, "@s20"}
                                                     .onAccepted([&] { locate(); })}}},
                               ui::Tab{"Por Apellido",
                                       {ui::Form{ui::Entry{"?EMP:APELLIDO", "Apellido :", bySurname_, "@s30"}
                                                     .onAccepted([&] { locate(); })}}},
                               ui::Tab{"Por Documento",
                                       {ui::Form{ui::Entry{"?EMP:DOCTO_IDENT", "Documento de Identidad :",
                                                           byDocument_, "@s20"}
                                                     .onAccepted([&] { locate(); })}}}},
                              [&] { orderByTab(); }},
                    ui::List{"?Browse:1", employees_.headings(), employees_, employees_.current, 8}
                        .onSelected([&] { follow(); })
                        .onHeading([&](int column) {
                            // After a new order the highlight may stand on another employee, so
                            // the lines and the structure panel have to follow. When
                            // orderByColumn() returns false they are left alone.
                            if (employees_.orderByColumn(column)) follow();
                        }),
                },
                ui::Image{"?Image1", logo, 16, 6},
            },
            ui::Group{"Estructura Adm ",
                      {ui::Row{ui::Form{ui::Label{"?EMP:AREA", "Area :", shown_.area, "@s12"},
                                        ui::Label{"?EMP:SECCION", "Seccion :", shown_.seccion, "@s12"},
                                        ui::Label{"?EMP:UBICACION", "Ubicacion :", shown_.ubicacion, "@s12"}},
                               ui::Form{ui::Label{"?EMP:DPTO", "Depto :", shown_.dpto, "@s12"},
                                        ui::Label{"?EMP:CLASE_EMP", "Clase Empleado", shown_.clase_emp, "@s12"},
                                        ui::Label{"?EMP:GRUPO", "Grupo :", shown_.grupo, "@s12"}},
                               ui::Form{ui::Label{"?EMP:SUBGRUPO", "Subgrupo :", shown_.subgrupo, "@s12"},
                                        ui::Label{"?EMP:OFICIO", "Oficio", shown_.oficio, "@s12"},
                                        ui::Label{"?EMP:CCOSTO", "Ccosto :", shown_.ccosto, "@s12"}},
                               ui::Form{ui::Label{"?EMP:NIVEL", "Nivel", shown_.nivel, "@s12"},
                                        ui::Label{"?EMP:DIVISION", "Division", shown_.division, "@s12"},
                                        ui::Label{"?EMP:SUC_CIA", "Sucursal :", shown_.suc_cia, "@s12"}}}}},
            ui::Row{ui::Form{ui::Entry{"?GLO:FCH_INI", "Desde :", glo.fch_ini, "@d6."}
                                 .withTip("Fecha de Evaluación")
                                 .onAccepted([&] { startChanged(); })},
                    ui::Form{ui::Entry{"?GLO:FCH_FNL", "Hasta", glo.fch_fnl, "@d6."}.onAccepted([&] {
                        linesFilter();
                    })},
                    ui::Button{"?Button8", "...", [&] { choosePeriod(); }}.withTip("Periodos de entrega"),
                    ui::Check{"?LOC:SOLOESTE", "Ver sólo este periodo", onlyThis_}.onAccepted([&] { linesFilter(); }),
                    ui::Stretch{}},
            ui::Sheet{"?Sheet2",
                      linesTab_,
                      {ui::Tab{"Elementos",
                               {ui::List{"?LIST", lines_.headings(), lines_, lines_.current, 8}
                                    .onSelected([&] { generationCaption(); })
                                    .onActivated([&] { openForm(suite::ChangeRecord); })
                                    .standsFor("?Change")}}}},
            ui::Buttons{insert, change, remove,
                        ui::Button{"?Button7", "Generar Entregas", [&] { generate(); }},
                        ui::Button{"?Recibo", "Recibo", [&] { voucher(); }},
                        ui::Button{"?Help", "Ayuda",
                                   [&] {
                                       brf55::o_traertf(ctx_, helpKey(window.key()), ctx_.brf.aplicacion, "QVDT",
                                                        window.key());
                                   }},
                        ui::Close{"Salir", "?Close"}},
        });
    }

  private:
    // Employees of other companies (with "EmpXCia"), retired ones (when the user may not see
    // them) and those outside the user's self-service scope are not listed.
    void employeeFilter() {
        // The setting arrives as text and is compared as a number, so "0" and text that is not a
        // number both leave the list open to every company.
        const bool byCompany = generationNumber(qvlq::leervsv(ctx_, "EmpXCia", 0, "Empleados por Compania",
                                                              "Numerica", "0")) != 0;
        // Two settings are read in turn. A blank "EmpRet" leaves the answer at "N" and adds no
        // condition. Otherwise the setting named "EmpRet" plus the user's code decides: an "S", in
        // upper or lower case, keeps only the employees whose ESTADO is blank, and another answer
        // lists them whatever their state.
        std::string retired = "N";
        if (!values::clip(qvlq::leervsv(ctx_, "EmpRet", 0,
                                        "Ver Empleados Retirados por Condicion del Usuario ", "Alfanumerica",
                                        ""))
                 .empty())
            retired =
                qvlq::leervsv(ctx_, "EmpRet" + clipped(ctx_.glo.usuario), 0,
                              "Verifica si el Usuario Ve o No  Empleados Retirados ", "Alfanumerica", "S");
        std::vector<Sql> terms;
        if (byCompany) terms.push_back(Sql{"COMPANIA = "} << ctx_.glo.compania);
        if (values::upper(values::clip(retired)) == "S") terms.push_back(Sql{"ESTADO = "} << std::string{});
        if (auto scope = qvlq::selfServiceCondition(ctx_, "EMP")) terms.push_back(*scope);
        // The conditions are joined with AND, so each one narrows the list further. With no
        // condition the range is not set at all.
        if (!terms.empty()) employees_.setRange(Sql::join(terms, " AND "));
    }

    // Text that cannot be parsed counts as 0, which for the caller means the setting is off.
    static double generationNumber(std::string_view text) {
        return values::parseNumber(values::Picture{"@n-20.4"}, values::clip(text)).value_or(0);
    }

    // Empty when no row is highlighted, for instance in an empty list. The callers have to test
    // for it: follow() puts a blank record in its place, while the form, the generation and the
    // voucher simply do not start.
    std::optional<Emp> current() { return employees_.highlighted(); }

    // The lines, structure and locator entries follow the highlighted employee.
    void follow() {
        // With no employee a blank record is shown, so the labels and search entries go empty and
        // the range below asks for a blank code instead of keeping the previous employee's lines.
        shown_ = current().value_or(Emp{});
        byCode_ = shown_.empleado;
        bySurname_ = shown_.apellido;
        byDocument_ = shown_.docto_ident;
        ctx_.glo.apenmb = fullName(shown_);
        // The range limits the list to the employee, and linesFilter() adds or removes the period
        // condition separately. The highlight goes back to the first row because the old position
        // belonged to another employee's lines.
        lines_.setRange(Sql{"EMPLEADO = "} << shown_.empleado);
        lines_.current = 0;
        linesFilter();
    }

    void orderByTab() {
        // Tab 0 is the code, 1 the surname and 2 the identity document, in the order in which
        // run() lays out the sheet. locate() switches on the same numbers, so a tab that is moved
        // or added has to be changed in all three places.
        employees_.setOrder(tab_ == 1   ? Sql{"APELLIDO, NOMBRE, EMPLEADO"}
                            : tab_ == 2 ? Sql{"DOCTO_IDENT"}
                                        : Sql{"EMPLEADO"});
        employees_.current = 0;
        follow();
    }

    void locate() {
        // Each tab searches by the column that leads its own order. follow() then rewrites the
        // three entries from the row reached, so a surname typed in part is replaced by the whole
        // one of the employee found.
        switch (tab_) {
            case 1:
                employees_.locate(Sql{"APELLIDO"}, bySurname_);
                break;
            case 2:
                employees_.locate(Sql{"DOCTO_IDENT"}, byDocument_);
                break;
            default:
                employees_.locate(Sql{"EMPLEADO"}, byCode_);
        }
        follow();
    }

    // Changes only the filter and never the range, so it can be called alone after a date, the
    // tick box or a form has changed, and the lines still belong to the highlighted employee.
    void linesFilter() {
        const auto& glo = ctx_.glo;
        // Both dates of the control have to equal the window's; overlapping is not enough. With a
        // period of 1 January to 30 June, a line whose control runs from 1 January to 31 March is
        // not listed.
        if (onlyThis_)
            lines_.setFilter(Sql{"CNSDLC IN (SELECT CNSDLC FROM DLC WHERE DLC.FINI = "}
                             << glo.fch_ini << " AND DLC.FFIN = " << glo.fch_fnl << ")");
        else
            lines_.setFilter({});
        // The caption comes last because it reads the highlighted line and its element: before the
        // query and the emptying of the caches it would speak of the old ones.
        lines_.reset();
        element_.forget();
        control_.forget();
        generationCaption();
    }

    // The generation button says what it will do for the element of the highlighted line.
    void generationCaption() {
        // With no line the button reads "Generar Entregas". With one, only an element whose
        // indestruadm is "1" keeps that text; another value, or an element that is not found,
        // gives "Validacion". Just the text changes: generate() goes through all the employee's
        // assignments in both cases.
        auto line = lines_.highlighted();
        bool byStructure = !line || values::clip(element_(line->clase_dota).indestruadm) == "1";
        window_->setCaption("?Button7", byStructure ? "Generar Entregas" : "Validacion");
    }

    // A start date in a closed inventory month is refused: the start becomes today.
    void startChanged() {
        auto& glo = ctx_.glo;
        // An empty date has no month to look up, so it skips the calendar and goes straight to the
        // refresh. The month is looked up without a leading zero: a date in March 2024 asks for
        // "2024" and "3".
        if (!glo.fch_ini.isNull()) {
            auto month =
                db::fetch<suite::Cai>(ctx_.db(), {glo.ciausr, glo.bodega, std::to_string(glo.fch_ini.year()),
                                                  std::to_string(glo.fch_ini.month())});
            // A month counts as closed when its row has something in estado. A month with no row,
            // or with a blank state, is accepted.
            if (month && !values::clip(month->estado).empty()) {
                ui::message(ctx_.option(), kCalendarClosed, "");
                glo.fch_ini = values::Clock::today();
                window_->focus("?GLO:FCH_INI");
            }
        }
        linesFilter();
    }

    // The calendar opens as every lookup of the window does (to view for a user without rights).
    void choosePeriod() {
        // The buffer is emptied first so that a period left there by an earlier lookup is not
        // taken for a choice made now. If the start date is still null afterwards, the end date
        // stays as it was.
        ctx_.buffer<suite::Cpdt>() = {};
        openLookup(ctx_, window_->lookupRequest(), [&] { suite::callSibling(ctx_, "QV2DT:SLCCPDT"); });
        const auto& chosen = ctx_.buffer<suite::Cpdt>();
        if (!chosen.f_ini.isNull()) ctx_.glo.fch_fnl = chosen.f_fin;
        linesFilter();
    }

    // Gives no message: the cursor goes to the first empty date, the start before the end, and the
    // caller stops.
    bool periodGiven() {
        if (ctx_.glo.fch_ini.isNull()) {
            window_->focus("?GLO:FCH_INI");
            return false;
        }
        if (ctx_.glo.fch_fnl.isNull()) {
            window_->focus("?GLO:FCH_FNL");
            return false;
        }
        return true;
    }

    void openForm(int request) {
        // A window opened only to view never reaches the form, not even by activating a row of the
        // list.
        if (window_->request() == suite::ViewOnly) return;
        auto employee = current();
        if (!employee) return;
        // Only an insert needs the period of the window, because an existing line already has its
        // own through its control. In turn, only a change or a delete needs a highlighted line.
        if (request == suite::InsertRecord && !periodGiven()) return;
        auto line = lines_.highlighted();
        if (request != suite::InsertRecord && !line) return;
        // The form works on these buffers, so they are filled from the rows highlighted at this
        // moment. For an insert into an empty list the line buffer is blank.
        ctx_.buffer<Emp>() = *employee;
        ctx_.buffer<Dle>() = line.value_or(Dle{});
        ctx_.glo.apenmb = fullName(*employee);
        ctx_.globalRequest = window_->requestFor(request);
        FrmDlePorEmp(ctx_);
        // The list is queried again only after an accepted form; a cancelled one leaves the list
        // and the caches as they are.
        if (ctx_.globalResponse == suite::RequestCompleted) linesFilter();
    }

    void generate() {
        auto employee = current();
        if (!employee || !periodGiven()) return;
        // The log has to be open before the generation starts, because the run picks up the
        // current log once, when it is constructed.
        RunLog log{ctx_, "Para El proceso qvdt:slcEntEMP " +
                             values::format(values::Picture{"@d6."}, values::Clock::today())};
        // counter_ is passed by reference and kept by the window, so a second generation goes on
        // from where the first one left it.
        by_employee::EmployeeRun run =
            by_employee::generateForEmployee(ctx_, *employee, counter_, minimumSalary_);
        // The run only collects these notices. They are shown here, after its transactions have
        // ended, so none of them holds a lock while waiting for the clerk.
        for (const ui::Message& notice : run.notices) ui::message(ctx_.option(), notice);
        // Ticks the box so that the list shows the lines of the period just generated. It stays
        // ticked until the clerk clears it.
        onlyThis_ = 1;
        linesFilter();
        log.end();
    }

    void voucher() {
        auto& glo = ctx_.glo;
        auto employee = current();
        if (!employee) return;
        auto line = lines_.highlighted();
        glo.desde_entrega = 1;
        // Both ends of the range get the same code, which limits the vouchers to this employee.
        glo.e_d = glo.e_h = employee->empleado;
        // Whole, as every options window keeps a code: a cut one would range the vouchers to
        // other cost centres, or to none.
        glo.cco_ini = glo.cco_fnl = line ? line->ccosto : std::string{};
        // The two dates are lent to the voucher procedure and put back after it, so they are saved
        // before they can be replaced.
        const values::Date start = glo.fch_ini, end = glo.fch_fnl;
        // With the box clear the highlighted line may belong to another period, so the dates of
        // its control are used. With the window on June and a line whose control runs from 1
        // January to 31 March, the voucher gets the second period. With the box ticked the listed
        // lines already match the window's dates.
        if (!onlyThis_ && line) {
            Dlc of = control_(line->cnsdlc);
            glo.fch_ini = of.fini;
            glo.fch_fnl = of.ffin;
        }
        callProcedure(ctx_, "NOM02866");
        // The date entries are bound to these two fields, so without this the clerk would find the
        // period changed. It also has to come before linesFilter(), which filters by them.
        glo.fch_ini = start;
        glo.fch_fnl = end;
        linesFilter();
    }

    Context& ctx_;
    // Null until run() has a usable window; the methods that use it are reached only after that.
    SecuredWindow* window_ = nullptr;
    Browse<Emp> employees_;
    Records<Cdt> element_;
    Records<Dlc> control_;
    Browse<Dle> lines_;
    Emp shown_;
    std::string byCode_, bySurname_, byDocument_;
    // 0 lists all the employee's lines, 1 only those whose control has exactly the window's
    // period.
    std::uint8_t onlyThis_ = 0;
    int tab_ = 0;
    int linesTab_ = 0;
    // Read once when the window opens, for the year of the delivery date, and used by each
    // generation made from it.
    double minimumSalary_ = 0;
    std::string counter_;  // the delivery counter of this window's generations
};

}  // namespace

// The object lasts for one opening, so the tabs, the tick box and the counter start afresh each
// time, while the dates written to the context outlast it.
void SlcEntEmp(Context& ctx) {
    EmployeeDeliveries{ctx}.run();
}

}  // namespace qvdt
