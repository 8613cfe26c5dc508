/*
 * Fills an empty database with invented but coherent data, placed around today's date. A Filler
 * fixes the date, the delivery periods and the chosen elements when it is constructed; its run()
 * then writes one group of tables after another in a single transaction. Employees are the centre:
 * each is generated from its own random sequence, and its number decides whether it plays one of
 * the special cases. The quantities assigned to employees are summed on the way and become the
 * basis of the opening stock, so the staff has to be written before the stock.
 */
#include "suite/demo/demo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "suite/demo/batch.hpp"
#include "suite/demo/catalogue.hpp"
#include "suite/tables/delivery_line.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/sheet.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace suite {

// Divides the year into three periods of four months: January to April, May to August and
// September to December.
DemoPeriod demoPeriodOf(values::Date day) {
    // The integer division drops the remainder and so finds the first month of the period. For
    // July, (7 - 1) / 4 = 1, times 4 plus 1 gives 5: the period runs from 1 May to the end of
    // month 8.
    unsigned first = (day.month() - 1) / 4 * 4 + 1;
    return {values::Date::fromYmd(day.year(), first, 1),
            values::endOfMonth(values::Date::fromYmd(day.year(), first + 3, 1))};
}

namespace {

using namespace suite::demo;
using values::Date;

// A small generator whose sequence is the same on every platform (the standard distributions
// are not), so that a seed gives the same data everywhere.
class Random {
  public:
    // The seed is the whole state: two generators with the same seed give the same sequence, and
    // each copy would go on independently.
    explicit Random(std::uint64_t seed) : state_{seed} {}
    std::uint64_t next() {
        // The state advances by a fixed step and the shifts and multiplications only mix a copy of
        // it. All of it relies on unsigned 64-bit arithmetic, which wraps around by definition;
        // signed types would make the overflow undefined.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of 1 or less the answer is 0 and no random number is used up, so
    // whether a choice has one or several options affects the draws that follow it.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(300, 900) is 300 plus a number from 0 to 600.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True for the draws 0 to p - 1 of a hundred, so 0 is never true and 100 always is.
    bool percent(int p) { return below(100) < p; }
    template <typename T>
    const T& pick(const std::vector<T>& list) {
        // The list must not be empty: below(0) answers 0, and there would be no element 0 to refer
        // to. The reference points into the caller's list.
        return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))];
    }

  private:
    std::uint64_t state_;
};

using Period = DemoPeriod;

// Days from `from` to `to` in the commercial calendar of 30-day months, both days counted.
double commercialDays(Date from, Date to) {
    // The + 1 counts the first day as well. From 1 January to 30 April: 3 months × 30 + (30 - 1) +
    // 1 = 120 days.
    return (to.year() - from.year()) * 360.0 +
           (static_cast<int>(to.month()) - static_cast<int>(from.month())) * 30.0 +
           static_cast<int>(to.dayOfMonth()) - static_cast<int>(from.dayOfMonth()) + 1;
}

// Pads with a zero on the left: 3 becomes "03" and 12 stays "12".
std::string twoDigits(unsigned n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", n);
    return text;
}

// Number 42 becomes "E000042". Up to 999999 the codes have equal length, so sorting them as text
// keeps the order of the numbers.
std::string employeeCode(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "E%06d", number);
    return text;
}

// One code serves the warehouse of each company, its calendar, its opening stock and the setting
// "Qvdt:BodegaInv", which have to agree.
const char* const kWarehouse = "01";
const char* const kLogo = "BRENAK.JPG";

// Roles of the employees whose number has this remainder modulo 50 (the header lists them).
enum Role : int {
    // A block of 50 consecutive employees contains each role once, so a demo needs 45 employees to
    // show them all. No remainder here leaves 4 when divided by 5, so these employees all belong
    // to the first company, and none ends in 8, so they never mix with the receivers of the
    // previous delivery. A new role should keep to both rules unless it means to combine the
    // cases.
    kWrongSexMan = 3,
    kWrongSexWoman = 33,
    kRetiredInPeriod = 5,
    kAboveCap = 13,
    kAtCap = 23,
    kNoStock = 15,
    kRetiredBefore = 20,
    kNoSize = 25,
    kInactive = 30,
    kNewHire = 40,
    kRehired = 45,
};
// Remainder modulo 10 of the holders of "CAMISA" who received it in the previous period.
constexpr int kDeliveredLastPeriod = 8;

// Carries the state that the steps share: the dates, the chosen elements and the demand per size.
// An object is meant for one run, because the demand is added up and never reset.
class Filler {
  public:
    // The clock is read once, so all dates derive from the same day even if the run passes
    // midnight. The periods follow from it: current_ can be initialised from today_ only because
    // today_ is declared before it.
    Filler(db::Connection& connection, const DemoSize& size)
        : conn_{connection}, size_{size}, today_{values::Clock::today()}, current_{demoPeriodOf(today_)} {
        // The day before the current period begins lies in the previous one, also across the year:
        // 31 December leads to September to December of last year.
        previous_ = demoPeriodOf(current_.start.plusDays(-1));
        chooseElements();
    }

    // Runs the steps in their required order. staff() has to come before stock(), which reads the
    // demand that staff() gathers. Nothing is committed until the last step has finished, so an
    // exception on the way never leads to a committed half of a demo.
    void run() {
        // Stands before the transaction, so that a refusal happens before the first write.
        refuseFilledDatabase();
        db::Transaction tx{conn_};
        structure();
        payroll();
        catalogue();
        calendars();
        staff();
        stock();
        settingsAndUsers();
        tx.commit();
    }

  private:
    // Looks at employees and elements only. Rows that a newly created database already holds, such
    // as its settings, don't prevent the filling.
    void refuseFilledDatabase() {
        auto count = [&](const db::Sql& statement) { return db::asInteger(conn_.single(statement)); };
        if (count(db::Sql{"SELECT COUNT(*) FROM EMP"}) > 0 || count(db::Sql{"SELECT COUNT(*) FROM CDT"}) > 0)
            throw std::runtime_error{
                "La base de datos ya tiene empleados o elementos: los datos de demostración se cargan "
                "sólo en una base de datos vacía."};
    }

    void chooseElements() {
        // Zero or a negative number still gives one element.
        int wanted = std::max(size_.elements, 1);
        const auto& core = elements();
        // Copies the catalogue entry; its text pointers go on pointing at literals, which need no
        // owner.
        for (int i = 0; i < wanted && i < static_cast<int>(core.size()); ++i) chosen_.push_back(core[i]);
        static const char* const types[] = {"Dotacion", "Proteccion", "Ambos"};
        // Numbers the additional elements on from the core ones: with 12 core elements and 14
        // wanted, this makes "ADIC013" and "ADIC014". Number 13 gets the type types[13 % 3] =
        // "Proteccion" and the unit value 15000 + 1000 × 3 = 18000.
        for (int i = static_cast<int>(core.size()) + 1; i <= wanted; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "ADIC%03d", i);
            // ElementDef holds bare pointers, so the text needs an owner that never moves it.
            // Adding at the end of a deque leaves existing elements where they are; a vector would
            // move its strings when it grows and leave the pointers dangling.
            owned_.push_back(code);
            const char* ownedCode = owned_.back().c_str();
            // Skips the four letters "ADIC" to reuse the padded number. Every element adds its
            // code and then its description, so codes sit at the even positions of owned_; staff()
            // counts on this when it reads position 2 * i.
            owned_.push_back("Elemento adicional " + std::string{code + 4});
            // The braces set the fields not named below to zero, false or empty: neither permanent
            // nor manual, no salary cap, no minimum days, no periodicity and no rules.
            ElementDef extra{};
            extra.code = ownedCode;
            extra.description = owned_.back().c_str();
            extra.type = types[i % 3];
            extra.sex = "U";
            extra.unitValue = 15000.0 + 1000.0 * (i % 10);
            extra.byKind = "";
            extra.color = "Surtido";
            extra.sizes = SizeChart::Single;
            extra.soldOut = "";
            extra.quantity = 1;
            chosen_.push_back(extra);
            extras_.push_back(i);
        }
    }

    // Searches only the elements chosen for this demo. The pointer leads into chosen_, which must
    // not grow after construction.
    const ElementDef* element(std::string_view code) const {
        for (const auto& e : chosen_)
            if (code == e.code) return &e;
        // A normal answer, not an error: a small demo lacks some of the core elements, and callers
        // have to test for it.
        return nullptr;
    }

    static const Kind& kind(std::string_view name) {
        for (const auto& k : kinds())
            if (name == k.indice) return k;
        throw std::logic_error{"no demo structure kind " + std::string{name}};
    }

    // Companies, cities and the administrative structure with its codes.
    void structure() {
        // A batch writes by itself only when it is full and has no destructor that writes the
        // rest, so here and in the other steps each batch needs its flush() or its last rows are
        // lost.
        BatchInsert<Ciu> ciu{conn_};
        for (const auto& c : cities()) ciu.add(Ciu{c.code, c.name});
        ciu.flush();

        BatchInsert<Epr> epr{conn_};
        BatchInsert<Trc> trc{conn_};
        for (const auto& c : companies()) {
            epr.add(Epr{c.code, c.name, c.nit, c.city});
            // The first company gets a row for each of the 19 kinds, the second for the 16 that
            // every company uses.
            for (const auto& k : kinds())
                if (k.everyCompany || std::string_view{c.code} == companies().front().code)
                    trc.add(Trc{c.code, k.indice, k.descripcion});
        }
        epr.flush();
        trc.flush();

        BatchInsert<Dtr> dtr{conn_};
        BatchInsert<Dts> dts{conn_};
        for (const auto& k : kinds()) {
            dtr.add(
                Dtr{k.indice, k.descripcion, static_cast<std::int16_t>(k.perCompany ? 1 : 0), k.etiqueta});
            for (const auto& code : k.codes) {
                // The remaining columns stay empty, apart from the accounting equivalent, which
                // only the cost centres receive.
                Dts row{k.indice, code.code, code.description, {}, {}, {}, {}};
                if (std::string_view{k.indice} == "Ccosto") row.cco_eqv = equivalentCostCentre(code.code);
                dts.add(row);
            }
        }
        dtr.flush();
        dts.flush();

        // The branches are held per company and carry the company's name, tax number and logo for
        // the headers of the reports classified by company.
        BatchInsert<Dtx> dtx{conn_};
        // "BOG" is written twice, once under each company; the company code in the row tells them
        // apart.
        for (const auto& b : branches()) {
            const Company& c = company(b.company);
            dtx.add(Dtx{kind("Sucursal").indice, b.code, b.company, b.description, kLogo, c.nit, c.name, {}});
        }
        dtx.flush();

        // Trades and cost centres are stored a second time in tables of their own. Both copies
        // come from the same list, so codes and descriptions agree.
        BatchInsert<Ofi> ofi{conn_};
        for (const auto& code : kind("Oficio").codes) ofi.add(Ofi{code.code, code.description});
        ofi.flush();
        BatchInsert<Cco> cco{conn_};
        for (const auto& code : kind("Ccosto").codes) cco.add(Cco{code.code, code.description});
        cco.flush();
    }

    static const Company& company(std::string_view code) {
        for (const auto& c : companies())
            if (code == c.code) return c;
        throw std::logic_error{"no demo company " + std::string{code}};
    }

    // The accounting group of a cost centre: administration, production, sales or quality.
    static std::string equivalentCostCentre(std::string_view code) {
        // The first digit decides: "2010" becomes "7205-2010" and "4010" falls to the last case,
        // "7210-4010". The code must have at least one character.
        const char* group = code[0] == '1'   ? "5105"
                            : code[0] == '2' ? "7205"
                            : code[0] == '3' ? "5205"
                                             : "7210";
        return std::string{group} + "-" + std::string{code};
    }

    // Payroll types, legal minimum salaries and the companies' minimum salaries.
    void payroll() {
        // Salaries are monthly on the monthly and fortnightly payrolls (the fortnightly one keeps the
        // amount of a fortnight) and daily on the day-wage payroll.
        BatchInsert<Tnm> tnm{conn_};
        // The third value of the three rows, 1, 2 and 30, matches the number by which staff()
        // divides the monthly salary for each payroll type.
        tnm.add(Tnm{"MEN", "Nómina mensual", 1, 1, 1});
        tnm.add(Tnm{"QUI", "Nómina quincenal", 2, 1, 1});
        tnm.add(Tnm{"JOR", "Jornal diario", 30, 1, 1});
        tnm.flush();

        BatchInsert<Esso> esso{conn_};
        // Covers four years, from two years back to next year. The salary history in staff() uses
        // last year and this one, both within that range.
        for (int year = today_.year() - 2; year <= today_.year() + 1; ++year)
            esso.add(Esso{std::to_string(year), "SALARIOS", minimumSalary(year)});
        esso.flush();

        double minimum = minimumSalary(today_.year());
        BatchInsert<Vsy> vsy{conn_};
        // Stores three amounts per company: the legal minimum, 5 % above it and 10 % above it, the
        // last two rounded to hundreds. From 1423500 the second is 1494675, stored as 1494700.
        for (const auto& c : companies())
            vsy.add(Vsy{c.code, minimum, std::round(minimum * 1.05 / 100) * 100,
                        std::round(minimum * 1.1 / 100) * 100});
        vsy.flush();
    }

    // Elements, their articles, their rules by structure and the technical sheet of two of them.
    void catalogue() {
        BatchInsert<Cdt> cdt{conn_};
        BatchInsert<Art> art{conn_};
        BatchInsert<Drs> drs{conn_};
        for (const auto& e : chosen_) {
            Cdt row;
            row.clase_dota = e.code;
            row.descripcion = e.description;
            row.sexo = e.sex;
            row.vlr_unit = e.unitValue;
            row.ind_per = e.permanent ? 1 : 0;
            row.tp_asig = e.manual ? "Manual" : "Automatica";
            // Tests the first character: an empty kind means that the element is assigned per
            // employee and has no rules by structure.
            row.indestruadm = *e.byKind ? "1" : "";
            row.indice = e.byKind;
            row.indnrosalmin = e.salaryCap ? "1" : "";
            row.dia_min = e.minimumDays;
            // The cap is counted in minimum salaries, not in money; 0 goes with the elements that
            // have none. The same value is copied to the element's rules below.
            row.top_slr = e.salaryCap ? 2 : 0;
            row.cnt_exis = 0;
            // The generation moves the element code as article: the two are one code here.
            row.articulo = e.code;
            row.tipoelemento = e.type;
            row.color = e.color;
            row.periodicidad = e.periodicity;
            cdt.add(row);

            art.add(Art{e.code, e.description, "UND", e.unitValue, today_.plusDays(-45)});

            // The rules start as a copy of the element's criteria, as the enrolment makes them.
            for (const char* code : e.ruleCodes)
                drs.add(Drs{
                    e.code, e.byKind, code, e.minimumDays, row.top_slr, {}, row.indnrosalmin, e.periodicity});
        }
        cdt.flush();
        art.flush();
        drs.flush();

        // Declares the six fields of a technical sheet with their types. The values written
        // further down refer to them by number, so the numbering has to stay the same in both
        // places.
        const char* const policy = "FT01";
        BatchInsert<Plx> plx{conn_};
        plx.add(Plx{policy, 1, "Material principal", "String"});
        plx.add(Plx{policy, 2, "Norma técnica que cumple", "String"});
        plx.add(Plx{policy, 3, "Vida útil estimada (meses)", "Long"});
        plx.add(Plx{policy, 4, "Peso aproximado (gramos)", "Real"});
        plx.add(Plx{policy, 5, "Fecha de homologación", "Fecha"});
        plx.add(Plx{policy, 6, "Recomendaciones de uso y cuidado", "Memo"});
        plx.flush();

        struct Sheet {
            const char* element;
            const char* policyText;
            const char* material;
            const char* norm;
            double months;  // useful life
            double grams;
            const char* care;
        };
        const Sheet sheets[] = {
            {"BOTAS", "Ficha técnica del calzado de seguridad con puntera de acero",
             "Cuero hidrofugado, suela de poliuretano", "NTC 2396 / ASTM F2413", 6, 1250.5,
             "Limpiar con paño húmedo; no secar al sol ni cerca de fuentes de calor.\n"
             "Cambiar la plantilla cada tres meses."},
            {"CASCO", "Ficha técnica del casco dieléctrico clase E con suspensión de ratchet",
             "Polietileno de alta densidad", "ANSI Z89.1 tipo I clase E", 36, 380,
             "Revisar la suspensión antes de cada uso. Reemplazar después de un impacto fuerte."},
        };
        BatchInsert<Cdtp> cdtp{conn_};
        BatchInsert<Cdtx> cdtx{conn_};
        // Placed in last year, so the approval date is in the past on whatever day the demo is
        // made.
        const Date approved = Date::fromYmd(today_.year() - 1, 3, 15);
        for (const Sheet& sheet : sheets) {
            // A small demo may lack the element: "CASCO" is the seventh of the catalogue, so with
            // fewer than seven its sheet is left out.
            if (!element(sheet.element)) continue;
            cdtp.add(Cdtp{sheet.element, policy, sheet.policyText});
            // Each value goes to the column for its field's type and the other value columns stay
            // blank: text for fields 1 and 2, number for 3 and 4, date for 5 and long text for 6.
            cdtx.add(Cdtx{sheet.element, policy, 1, {}, sheet.material, 0, {}});
            cdtx.add(Cdtx{sheet.element, policy, 2, {}, sheet.norm, 0, {}});
            cdtx.add(Cdtx{sheet.element, policy, 3, {}, {}, sheet.months, {}});
            cdtx.add(Cdtx{sheet.element, policy, 4, {}, {}, sheet.grams, {}});
            cdtx.add(Cdtx{sheet.element, policy, 5, approved, {}, 0, {}});
            cdtx.add(Cdtx{sheet.element, policy, 6, {}, {}, 0, sheet.care});
        }
        cdtp.flush();
        cdtx.flush();
    }

    // Delivery periods, warehouses, inventory transactions and the inventory calendar.
    void calendars() {
        // From the start of last year to the period after today's; the previous one is closed.
        BatchInsert<Cpdt> cpdt{conn_};
        // The day after one period ends always falls in the next, and the loop advances by the
        // same step. In July the list has six periods: three of last year, then January, May and
        // September of this one.
        Period next = demoPeriodOf(current_.end.plusDays(1));
        for (Period p = demoPeriodOf(Date::fromYmd(today_.year() - 1, 1, 1)); p.start <= next.start;
             p = demoPeriodOf(p.end.plusDays(1)))
            cpdt.add(Cpdt{p.start, p.end, p.start == previous_.start ? "1" : ""});
        cpdt.flush();

        BatchInsert<Bdg> bdg{conn_};
        for (const auto& c : companies()) bdg.add(Bdg{c.code, kWarehouse, "Bodega Principal"});
        bdg.flush();

        // Codes "02" and "03" are the ones that settingsAndUsers() names as the delivery and
        // return transactions; they have to change together.
        BatchInsert<Tra> tra{conn_};
        tra.add(Tra{"01", "Entrada por compra", "DB"});
        tra.add(Tra{"02", "Salida por entrega de dotación", "CR"});
        tra.add(Tra{"03", "Devolución de dotación", "DB"});
        tra.flush();

        // The months of today's period are open; the month before it is closed.
        BatchInsert<Cai> cai{conn_};
        for (const auto& c : companies()) {
            // Begins one month before the current period. In the period from May to August this
            // gives April, marked "1", and then the four months of the period without a mark.
            Date month =
                Date::fromYmd(current_.start.plusDays(-1).year(), current_.start.plusDays(-1).month(), 1);
            bool first = true;
            for (; month <= current_.end; month = values::endOfMonth(month).plusDays(1)) {
                cai.add(Cai{c.code, kWarehouse, std::to_string(month.year()), std::to_string(month.month()),
                            first ? "1" : ""});
                first = false;
            }
        }
        cai.flush();
    }

    // Employees with their salaries, earlier employments and assignments, and the closed delivery
    // of the previous period.
    void staff();

    // Writes a row for each company, element and stocked size, including those nobody asked for.
    // It needs demand_ complete, hence after staff().
    void stock() {
        // Opening balances of this month: half as much again as the assignments ask, and none of the
        // sizes that are sold out.
        BatchInsert<Sai> sai{conn_};
        std::string year = std::to_string(today_.year());
        std::string month = twoDigits(today_.month());
        for (const auto& c : companies())
            for (const auto& e : chosen_)
                for (const char* size : sizes(e.sizes).stocked) {
                    // Stays 0 for the sold-out size even when someone needs it; that is how an
                    // employee with no stock arises. An element without a sold-out size has ""
                    // there, which equals no stocked size.
                    double opening = 0;
                    if (std::string_view{size} != e.soldOut) {
                        // Looks the key up without creating it. The key is company, element and
                        // size, exactly as staff() builds it.
                        auto found = demand_.find({c.code, e.code, size});
                        double wanted = found == demand_.end() ? 0 : found->second;
                        // The fixed 10 gives sizes without demand a stock too. For 7 pieces
                        // assigned: 7 × 1.5 = 10.5, rounded up to 11, plus 10 makes 21.
                        opening = std::ceil(wanted * 1.5) + 10;
                    }
                    // The opening amount appears again at the end as the balance, because the
                    // movements between them are all 0.
                    sai.add(Sai{c.code, kWarehouse, year, month, e.code, size, opening, 0, 0, 0, opening});
                }
        sai.flush();
    }

    void settingsAndUsers() {
        // The cast drops the decimals: converting the double directly would give a text such as
        // "1423500.000000".
        std::string minimum = std::to_string(static_cast<long long>(minimumSalary(today_.year())));
        // Keys, descriptions and types as the module reads them.
        const std::vector<Vsv> settings{
            {"Rpt:Logo", "Logo de los informes", "Alfanumerica", kLogo},
            // The branches carry their company's name, tax number and logo: the company level is on.
            {"Glo:TrcIndiceCia", "Estructura que identifica la Compania", "Alfanumerica", "Sucursal"},
            {"Qvdt:MnjInv", "Indica si maneja la tabla de articulos", "Alfanumerica", "S"},
            {"Qvdt:Descarga", "Indica donde descarga inventario (R o G)", "Alfanumerica", "R"},
            {"Qvdt:TranInvSalida", "Transaccion de salida de Inventarios", "Alfanumerica", "02"},
            {"Qvdt:TranInvDevolu", "Transaccion de Devolucion de Inventarios", "Alfanumerica", "03"},
            {"Qvdt:BodegaInv", "Bodega de Inventarios", "Alfanumerica", kWarehouse},
            {"Qvdt:TpCld", "Tipo de calendario para la Generacion C comercial", "Alfanumerica", "C"},
            {"Qvdt:ValideCPDT", "Validar Periodos en Entregas de Dotacion", "Alfanumerica", "S"},
            {"Wvdt:GenDte", "Visualizar generacion de Entregas Qvdt:RptGenDLE", "Numerica", "1"},
            {"Qvdt:Mnjtalla", "Indica si maneja talla", "Alfanumerica", "S"},
            {"qvdt:sumaemr", "Sumar retiros para evaluar dotacion", "Alfanumerica", "S"},
            {"Qvdt:MnjEstrucADM", "Indica si maneja dotacion por Estructura Administrativa", "Alfanumerica",
             "S"},
            {"Qvdt:EstrucADM", "Indica la Estructura Administrativa", "Alfanumerica", "Oficio"},
            {"Qvdt:Salminimo", "Salario Minimo para Dotacion", "Numerica", minimum},
            {"Qvdt:TpsalMinimo", "Tipo de Salario Minimo para Dotacion ", "Alfanumerica", "Legal"},
            {"Qvdt:BorraNoasig", "Permitir Borrar No Asignados", "Alfanumerica", "S"},
            {"qvdt:nombrefun", "Nombre del Funcionario que entrega la dotacion", "Alfanumerica",
             "Luz Ángela Ibáñez Peña"},
            {"qvdt:cargofun", "cargo del Funcionario que entrega la dotacion", "Alfanumerica",
             "Jefe de Almacén"},
        };
        // A new database already holds some of these rows (the reports' "Rpt:Logo"): the demo's
        // value replaces them.
        std::vector<db::Sql> keys;
        keys.reserve(settings.size());
        for (const auto& s : settings) keys.push_back(db::Sql{} << s.idvariable);
        // Removes exactly the keys inserted next, so other settings stay. It runs in the same
        // transaction as the insertion, so the old values aren't lost if a later step fails.
        conn_.execute(db::Sql{"DELETE FROM VSV WHERE IDVARIABLE IN ("} << db::Sql::join(keys, ", ") << ")");
        BatchInsert<Vsv> vsv{conn_};
        for (const auto& s : settings) vsv.add(s);
        vsv.flush();

        // A user who may only look: the tree shows him the few options his group may view.
        const char* const group = "CONS";
        BatchInsert<Gru> gru{conn_};
        gru.add(Gru{group, "CONSULTA - solo consulta"});
        gru.flush();
        BatchInsert<Usu> usu{conn_};
        usu.add(Usu{"consulta", "Usuario de consulta", group, companies().front().code});
        usu.flush();
        BatchInsert<Prm> prm{conn_};
        // Of the four rights in each row only the last, to view, is granted. The keys are those
        // the consulting user can see; the tree itself is among them because the options are
        // reached through it.
        for (const char* key : {"Qvdtm:TreeApp", "Qvdt:SlcDTE", "Qvdt:SlcEMPDTE", "Qvdt:SlcExisCDT",
                                "Wvdt:SlcDLC", "Qvdt:WinRptExisCdt"})
            prm.add(Prm{"QVDT", key, "G", group, 0, 0, 0, 1});
        prm.flush();
        // The tree filters its rows by the user's rights.
        BatchInsert<Spr> spr{conn_};
        spr.add(Spr{"QVDT", "Qvdtm:TreeApp", "1"});
        spr.flush();
    }

    // Only a reference: the connection belongs to the caller and has to outlive the filler.
    db::Connection& conn_;
    DemoSize size_;
    Date today_;
    Period current_;
    Period previous_;
    // staff() keeps pointers to these elements and compares them by address, so the vector stays
    // unchanged once the constructor has filled it.
    std::vector<ElementDef> chosen_;
    std::vector<int> extras_;        // catalogue numbers of the elements beyond the core ones
    std::deque<std::string> owned_;  // texts of those elements
    // Quantity assigned per company, element and size, for the opening stock.
    std::map<std::tuple<std::string, std::string, std::string>, double> demand_;
};

// Generates one employee per pass together with its history, assignments and possible line of the
// previous delivery. The position is settled first, since sex, codes, salary and elements derive
// from it. Random numbers are taken in the order of the code, so a draw inserted in the middle
// changes everything drawn after it for that employee.
void Filler::staff() {
    BatchInsert<Emp> empBatch{conn_};
    BatchInsert<Emr> emrBatch{conn_};
    BatchInsert<Hsl> hslBatch{conn_};
    BatchInsert<Dte> dteBatch{conn_};
    BatchInsert<Dle> dleBatch{conn_};

    const ElementDef* shirt = element("CAMISA");
    // The header of the previous delivery. Its totals grow while the employees are generated, and
    // an empty cnsdlc means throughout that there is no such delivery.
    Dlc past;
    if (size_.pastDelivery && shirt) {
        past.fch_etg = previous_.start.plusDays(20);
        char clock[16];
        std::snprintf(clock, sizeof clock, "%08d", values::Time::fromHms(9, 30, 0).value());
        // Joins the digits of the delivery date and of the time half past nine, the latter padded
        // with zeros to eight places.
        past.cnsdlc = past.fch_etg.digits8() + clock;
        past.clase_dota = shirt->code;
        past.fini = previous_.start;
        past.ffin = previous_.end;
        past.nro_etg = "1";
        past.estado = "1";
    }

    std::vector<std::pair<const Position*, int>> weighted;
    int totalWeight = 0;
    // Stores running totals instead of single weights: 30 for "OPE", 38 for "SOL", 42 for "ELE"
    // and so on up to 84.
    for (const auto& p : positions()) {
        totalWeight += p.weight;
        weighted.emplace_back(&p, totalWeight);
    }
    const Date jan1 = Date::fromYmd(today_.year(), 1, 1);
    const Date jan1Before = Date::fromYmd(today_.year() - 1, 1, 1);
    const int daysIntoPeriod = current_.start.daysUntil(today_);

    for (int number = 1; number <= size_.employees; ++number) {
        // Each employee has a generator of its own, seeded from the demo's seed and the employee's
        // number. Its draws therefore don't depend on how many employees the demo has or on what
        // the earlier ones used up.
        Random random{(static_cast<std::uint64_t>(size_.seed) << 32) ^
                      static_cast<std::uint64_t>(number) * 0x2545F491ull};
        const int role = number % 50;
        Emp e;
        e.empleado = employeeCode(number);
        // Every fifth employee, numbers 4, 9, 14 and so on, works for the second company.
        e.compania = number % 5 == 4 ? companies()[1].code : companies()[0].code;

        const Position* pos = nullptr;
        // Special roles need a position that fits their case. An operator holds "CAMISA", "BOTAS"
        // and "GUANTES", which the roles without size, without stock and with an inactive
        // assignment alter further down. The rehired employee has no such need and takes a drawn
        // position like everyone else.
        switch (role) {
            case kAboveCap:
            case kAtCap:
                pos = &position("SUP");
                break;
            case kWrongSexWoman:
                pos = &position("AUX");
                break;
            case kWrongSexMan:
            case kRetiredInPeriod:
            case kNoStock:
            case kRetiredBefore:
            case kNoSize:
            case kInactive:
            case kNewHire:
                pos = &position("OPE");
                break;
            default: {
                // Takes the first position whose running total exceeds the draw: 0 to 29 is "OPE",
                // 30 to 37 "SOL". The draw is below the final total, so a position is always
                // found.
                int drawn = random.below(totalWeight);
                for (const auto& [p, upTo] : weighted)
                    if (drawn < upTo) {
                        pos = p;
                        break;
                    }
            }
        }
        // The two wrong-sex roles fix the sex without a draw; for the others the position's share
        // of men decides.
        bool man = role == kWrongSexMan || (role != kWrongSexWoman && random.percent(pos->malePercent));
        e.sexo = man ? "M" : "F";
        e.nombre = random.pick(man ? menNames() : womenNames());
        e.apellido = std::string{random.pick(surnames())} + " " + random.pick(surnames());
        // Every number has a block of 97 values of its own, so no two employees share a document:
        // employee 1 falls in 1010000097 to 1010000193 and employee 2 starts at 1010000194.
        e.docto_ident = std::to_string(1010000000LL + number * 97LL + random.below(97));
        e.tercero = e.docto_ident;

        // Dates: most have worked here for a year or more; the roles move them into the period.
        e.f_antiguedad = today_.plusDays(-random.between(300, 5300));
        e.f_ingreso = e.f_antiguedad;
        switch (role) {
            case kRetiredInPeriod:
                // A few days after the period began, and not after today when the period allows.
                e.estado = "R";
                // On the fifth day of the period, four days in, this gives four days after its
                // start; from the tenth day on it stays at 10. The lower limit of 1 keeps the
                // retirement inside the period, after its first day.
                e.f_retiro = current_.start.plusDays(std::clamp(daysIntoPeriod, 1, 10));
                break;
            case kRetiredBefore:
                e.estado = "R";
                // At most 160 days before the period, which itself began at most 122 days ago.
                // Hiring lies at least 300 days back, so the retirement always follows it;
                // widening either range needs this checked again.
                e.f_retiro = current_.start.plusDays(-random.between(15, 160));
                break;
            case kNewHire:
                // The smaller of the two keeps the hiring date from falling after today: on the
                // first day of a period the employee starts that same day.
                e.f_antiguedad = current_.start.plusDays(std::min(daysIntoPeriod, 60));
                e.f_ingreso = e.f_antiguedad;
                break;
            default:
                break;
        }

        e.oficio = pos->oficio;
        e.area = pos->area;
        e.dpto = pos->dpto;
        e.ccosto = random.pick(pos->ccostos);
        e.grupo = pos->grupo;
        e.subgrupo = random.pick(pos->subgrupos);
        e.ubicacion = random.pick(pos->ubicaciones);
        e.nivel = pos->nivel;
        e.seccion = random.pick(pos->secciones);
        e.clase_emp = pos->claseEmp;
        e.clase = pos->claseEmp;
        {
            int shares = 0;
            for (const auto& b : branches())
                if (e.compania == b.company) shares += b.weight;
            // Draws a branch in proportion to the weights of the employee's own company. With
            // weights 5, 3 and 2, a draw of 6 is not below 5, leaves 1 after the subtraction, and
            // 1 is below 3: the second branch.
            int drawn = random.below(shares);
            for (const auto& b : branches()) {
                if (e.compania != b.company) continue;
                if (drawn < b.weight) {
                    e.suc_cia = b.code;
                    break;
                }
                drawn -= b.weight;
            }
        }
        e.rel_sucursal = e.suc_cia;
        // Drawn for new hires as well, although they always get a fixed term. For the others 0 to
        // 69 is "IND", 70 to 89 "FIJ" and the rest "OBR", which has no contract type of its own
        // and is stored as "FIJ" in tp_contr.
        int relation = random.below(100);
        e.rel_laboral = role == kNewHire ? "FIJ" : relation < 70 ? "IND" : relation < 90 ? "FIJ" : "OBR";
        e.tp_contr = e.rel_laboral == "IND" ? "IND" : "FIJ";
        e.rel_sindical = std::string_view{pos->grupo} == "G1" && random.percent(40) ? "SIN" : "NSI";
        bool firstCompany = e.compania == companies().front().code;
        // Divisions, subdivisions and projects are kinds of the first company only, so these
        // columns stay blank for the second.
        if (firstCompany) {
            e.division = pos->division;
            e.subdivision = random.pick(pos->subdivisiones);
            int project = random.below(100);
            e.proyecto = project < 70 ? "P00" : project < 90 ? "P01" : "P02";
        }
        e.jornada = "C";
        e.n_hrs_p = 8;

        // Salary in minimum salaries, in twentieths of the position's range.
        double ratio = pos->salaryLow + (pos->salaryHigh - pos->salaryLow) * random.below(21) / 20.0;
        // Gives 2.2 to 2.8 minimum salaries, clearly over the cap of two, while the next role
        // lands exactly on it to show the limit itself.
        if (role == kAboveCap) ratio = 2.2 + random.below(7) / 10.0;
        if (role == kAtCap) ratio = 2.0;
        // Both cap roles are paid monthly, so their stored salary is directly comparable with two
        // minimum salaries, without the division for a fortnight or a day.
        if (role == kAboveCap || role == kAtCap) {
            e.tipo_nom = "MEN";
        } else if (pos->dailyWage && random.percent(25)) {
            e.tipo_nom = "JOR";
        } else {
            e.tipo_nom = random.percent(65) ? "MEN" : "QUI";
        }
        e.clase_nom = std::string_view{pos->oficio} == "JEF" ? "INT" : "ORD";

        if (role == kRehired) {
            // A first employment ended, and the employee came back after a while.
            Date firstStart = today_.plusDays(-random.between(2000, 4000));
            Date firstEnd = firstStart.plusDays(random.between(300, 900));
            // Here f_ingreso keeps the first start and f_antiguedad takes the start of the present
            // employment, from which salaries and assignments are counted. Even with the longest
            // stay and gap it lies at least 2000 - 900 - 400 = 700 days back.
            e.f_ingreso = firstStart;
            e.f_antiguedad = firstEnd.plusDays(random.between(30, 400));
            emrBatch.add(Emr{e.empleado, firstEnd, firstStart});
        }

        // Salary history: last year's salary (or the hiring one) and this year's raise.
        auto amount = [&](int year) {
            // Needs the payroll type and the ratio settled before the call. With a minimum of
            // 1423500 and a ratio of 1.15 the month is 1637025, rounded to 1637000; a fortnight is
            // then 818500 and a day 54566.67.
            double monthly = std::round(minimumSalary(year) * ratio / 100) * 100;
            if (e.tipo_nom == "QUI") return monthly / 2;
            if (e.tipo_nom == "JOR") return std::round(monthly / 30 * 100) / 100;
            return monthly;
        };
        // The history goes back no further than 1 January of last year; anyone hired later starts
        // with the hiring date.
        Date firstSalary = std::max(e.f_antiguedad, jan1Before);
        hslBatch.add(Hsl{e.empleado, firstSalary, amount(firstSalary.year()), {}, {}, {}});
        // Adds this year's raise only for those hired before this year who were still employed on
        // 1 January; the others keep a single row.
        if (firstSalary < jan1 && (!e.f_retiro || e.f_retiro >= jan1))
            hslBatch.add(Hsl{e.empleado, jan1, amount(jan1.year()), {}, {}, {}});

        // Assignments: the position's elements that fit the employee's sex, the elements by structure
        // whose rules name one of the employee's codes, and what the role adds.
        std::vector<const ElementDef*> held;
        for (const char* code : pos->elements)
            if (const ElementDef* el = element(code);
                el && (std::string_view{el->sex} == "U" || e.sexo == el->sex))
                held.push_back(el);
        // Elements by structure don't go through the sex test above; the employee's code alone
        // decides.
        for (const auto& el : chosen_) {
            if (!*el.byKind) continue;
            // Follows the kind's member pointer into this employee: for "Oficio" it reads
            // e.oficio. A trade of "CON" thus brings in "CHALECO", whose rules name it.
            const std::string& code = e.*kind(el.byKind).column;
            if (std::find(el.ruleCodes.begin(), el.ruleCodes.end(), code) != el.ruleCodes.end())
                held.push_back(&el);
        }
        // Added directly, past the sex test, because these two cases consist of holding an element
        // meant for the other sex: "BLUSA" is for women and "DRIL" for men.
        if (role == kWrongSexMan)
            if (const ElementDef* el = element("BLUSA")) held.push_back(el);
        if (role == kWrongSexWoman)
            if (const ElementDef* el = element("DRIL")) held.push_back(el);
        // Each additional element goes to a third of the employees, shifted by its number:
        // "ADIC013" to numbers 2, 5, 8 and so on, since 2 + 13 = 15 is divisible by 3.
        for (std::size_t i = 0; i < extras_.size(); ++i)
            if ((number + extras_[i]) % 3 == 0) held.push_back(element(owned_[2 * i]));

        bool holdsShirt = false;
        std::string shirtSize;
        for (const ElementDef* el : held) {
            Dte a;
            a.empleado = e.empleado;
            a.clase_dota = el->code;
            const Sizes& chart = sizes(el->sizes);
            // Drawn before the roles below overwrite it, so that a special size doesn't change the
            // number of draws.
            a.talla = random.pick(man ? chart.men : chart.women);
            a.cantidad = el->quantity;
            a.estado = 1;
            // Fifteen days after the start of employment, but never after today, which matters for
            // those hired a few days ago.
            a.fecha_estado = std::min(today_, e.f_antiguedad.plusDays(15));
            a.cdgcia = e.compania;
            std::string_view code = el->code;
            if (role == kNoStock && code == "BOTAS") a.talla = el->soldOut;
            if (role == kNoSize && code == "CAMISA") {
                a.talla.clear();
                a.observacion = "Pendiente tomar la talla";
            }
            if (role == kInactive && code == "GUANTES") a.estado = 0;
            // Comes after the role changes, so inactive assignments and those without a size ask
            // for no stock. The sold-out size does count here, and stock() still leaves it at 0.
            if (a.estado == 1 && !a.talla.empty()) demand_[{e.compania, el->code, a.talla}] += a.cantidad;
            // The address is enough to recognise the shirt, because both pointers lead into
            // chosen_. Its final size is kept for the line of the previous delivery.
            if (shirt && el == shirt && a.estado == 1 && !a.talla.empty()) {
                holdsShirt = true;
                shirtSize = a.talla;
            }
            dteBatch.add(a);
        }

        // The previous period's delivery of shirts reached the holders at 8 modulo 10 who worked all
        // of that period.
        if (!past.cnsdlc.empty() && holdsShirt && number % 10 == kDeliveredLastPeriod &&
            e.f_antiguedad <= previous_.start && !e.f_retiro) {
            // Filled from the finished employee and from the header, whose key links the two.
            Dle line;
            line.cnsdlc = past.cnsdlc;
            line.empleado = e.empleado;
            line.clase_dota = shirt->code;
            line.fch_etg = past.fch_etg;
            suite::copyEmployee(line, e);
            line.nro_etg = past.nro_etg;
            line.cnt_etg = shirt->quantity;
            line.tll_dte = shirtSize;
            line.dia_prd = commercialDays(previous_.start, previous_.end);
            // Two shirts at 42000 make 84000.
            line.valor = shirt->unitValue * line.cnt_etg;
            line.estado = "1";
            dleBatch.add(line);
            past.cnt_etg += line.cnt_etg;
            past.valor += line.valor;
            // Counts employees correctly because each has at most one line in this delivery.
            past.totalemp += 1;
        }
        // Every batch writes on its own as soon as it is full, so an employee's assignments can
        // reach the database before the employee does. Only the commit makes the whole consistent.
        empBatch.add(e);
    }
    empBatch.flush();
    emrBatch.flush();
    hslBatch.flush();
    dteBatch.flush();
    dleBatch.flush();

    // The header goes last because its totals are complete only now.
    if (!past.cnsdlc.empty()) {
        BatchInsert<Dlc> dlc{conn_};
        dlc.add(past);
        dlc.flush();
    }
}

}  // namespace

// The filler lives only for this call. A database with employees or elements makes it throw before
// anything is written.
void fillDemo(db::Connection& connection, const DemoSize& size) {
    Filler{connection, size}.run();
}

}  // namespace suite
