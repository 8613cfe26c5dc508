/*
 * Produces the five detailed delivery reports with one routine steered by a Variant.
 * detailedReport opens the shell, starts a run with the variant's layout and hands feedDetailed a
 * sink bound to that shell. feedDetailed builds one SELECT, then for each row it keeps fills a
 * PrintedLine, sets the run's named values, prints the detail band and passes on a text line and
 * an export row. The names set on the run have to match those used in layoutOf, and the ORDER BY
 * has to follow the groups there.
 */
#include "reports/deliveries/detailed_deliveries.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/group_break.hpp"
#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "reports/deliveries/detailed_variants.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;
using namespace detailed;

namespace {

// A delivery line with what the report reads beside it.
struct PrintedLine {
    suite::Dle dle;
    std::string nmbemp;  // GLO:NMBEMP: surnames, one blank, first names; " " when not on file
    values::Date antiguedad;
    std::string estado;
    std::string descripcion;  // of the element; blank when not on file
    std::string oficio;       // description of the office
    // Cut to 30 and 20 characters; they stay blank when the variant does not look up cost centres.
    std::string locCcosto, locCcoEqv;
    // Filled for the classification report alone.
    std::string rpmto, descpmto;
};

// Lists the columns of R that have a setter, qualified by the alias, and puts their number in
// `count`. The reader needs that number to find where the joined columns begin.
template <db::Declared R>
Sql columnsOf(const std::string& alias, std::size_t& count) {
    std::vector<Sql> names;
    for (const auto& c : R::table().boundColumns())
        if (c.set) names.push_back(Sql::identifier(alias + "." + c.info.name));
    count = names.size();
    return Sql::join(names, ", ");
}

// The sort has to run from the outermost group to the innermost, or a group would be split when
// its key comes back later. By office it gives DLE.OFICIO, DLE.CCOSTO, DLE.EMPLEADO,
// DLE.CLASE_DOTA, DLE.FCH_ETG; by classification the chosen order goes first.
Sql orderOf(const Variant& v, const Context& ctx) {
    Sql order{" ORDER BY "};
    if (v.outer == Outer::Classification && !ctx.glo.orden.empty()) order << ctx.glo.orden << ", ";
    // Within the outer groups, each employee's lines by element and delivery date.
    std::vector<Sql> columns;
    for (const char* c : v.outerOrder) columns.push_back(Sql::identifier(c));
    for (const char* c : {"DLE.EMPLEADO", "DLE.CLASE_DOTA", "DLE.FCH_ETG"})
        columns.push_back(Sql::identifier(c));
    return order << Sql::join(columns, ", ");
}

// The outer joins by themselves keep a delivery line whose employee, element or office is not on
// file. The six columns after those of DLE are read by position in feedDetailed, so the order here
// and there must agree.
Sql statementOf(const Variant& v, Context& ctx, std::size_t& lineColumns) {
    const auto& glo = ctx.glo;
    Sql s{"SELECT "};
    s << columnsOf<suite::Dle>("DLE", lineColumns)
      << ", EMP.APELLIDO, EMP.NOMBRE, EMP.F_ANTIGUEDAD, EMP.ESTADO, CDT.DESCRIPCION, "
         "OFI.DESCRIPCION"
      << " FROM DLE LEFT JOIN EMP ON EMP.EMPLEADO = DLE.EMPLEADO"
      << " LEFT JOIN CDT ON CDT.CLASE_DOTA = DLE.CLASE_DOTA LEFT JOIN OFI ON OFI.OFICIO = DLE.OFICIO WHERE ";
    if (v.officeRange)
        s << "DLE.OFICIO >= " << glo.ofi_ini << " AND DLE.OFICIO <= " << glo.ofi_fnl << " AND ";
    if (v.costCentreRange)
        s << "DLE.CCOSTO >= " << glo.cco_ini << " AND DLE.CCOSTO <= " << glo.cco_fnl << " AND ";
    s << "DLE.EMPLEADO >= " << glo.e_d << " AND DLE.EMPLEADO <= " << glo.e_h
      << " AND DLE.CLASE_DOTA >= " << glo.dte_d << " AND DLE.CLASE_DOTA <= " << glo.dte_h;
    switch (v.lines) {
        case Lines::OfPeriod:
            // Only lines of controls whose period is exactly the chosen one, made while the
            // employee had no retirement date.
            s << " AND DLE.CNSDLC IN (SELECT DLC.CNSDLC FROM DLC WHERE DLC.FINI = " << glo.fch_ini
              << " AND DLC.FFIN = " << glo.fch_fnl << ") AND DLE.FCH_RET IS NULL";
            break;
        case Lines::RetiredStaff:
            // The tests on EMP drop lines without an employee row, since the joined columns are
            // null there.
            s << " AND DLE.FCH_ETG = " << glo.fch_etg << " AND EMP.ESTADO = " << std::string{"R"}
              << " AND EMP.F_RETIRO >= " << glo.fch_ini << " AND EMP.F_RETIRO <= " << glo.fch_fnl;
            break;
        case Lines::OfDeliveryDate:
            s << " AND DLE.FCH_ETG = " << glo.fch_etg;
            break;
    }
    // The brackets keep an OR inside the chosen condition from undoing the ranges: without them,
    // `range AND a OR b` would let in a row outside the range that meets b.
    if (v.outer == Outer::Classification && !glo.filtrado.empty()) s << " AND (" << glo.filtrado << ")";
    if (v.selfService)
        if (auto visible = qvlq::selfServiceCondition(ctx, "DLE")) s << " AND " << *visible;
    return s << orderOf(v, ctx);
}

ExportCell exportCell(const PrintedLine& p, Item item) {
    switch (item) {
        case Item::Empleado:
            return p.dle.empleado;
        case Item::NmbEmp:
            return p.nmbemp;
        case Item::Antiguedad:
            return p.antiguedad;
        case Item::Retiro:
            return p.dle.fch_ret;
        case Item::Dias:
            return p.dle.dia_prd;
        case Item::CCosto:
            return p.dle.ccosto;
        case Item::LocCCosto:
            return p.locCcosto;
        case Item::LocCcoEqv:
            return p.locCcoEqv;
        case Item::Oficio:
            return p.dle.oficio;
        case Item::OfiDescripcion:
            return p.oficio;
        case Item::ClaseDota:
            return p.dle.clase_dota;
        case Item::Descripcion:
            return p.descripcion;
        case Item::Talla:
            return p.dle.tll_dte;
        case Item::Cantidad:
            return p.dle.cnt_etg;
        case Item::Rpmto:
            return p.rpmto;
        case Item::Descpmto:
            return p.descpmto;
    }
    return {};
}

TextLine textLineOf(const PrintedLine& p, const std::vector<Item>& items) {
    static const values::Picture date{"@d6."}, days{"@n-4.0"}, quantity{"@n015.2"};
    TextLine line;
    for (Item item : items) {
        switch (item) {
            case Item::Antiguedad:
                line.date(p.antiguedad, date);
                break;
            case Item::Retiro:
                line.date(p.dle.fch_ret, date);
                break;
            case Item::Dias:
                line.number(p.dle.dia_prd, days);
                break;
            case Item::Cantidad:
                line.number(p.dle.cnt_etg, quantity);
                break;
            default:
                // Whatever reaches this point must be a string in exportCell. A new date or number
                // item needs its own case above, or std::get throws an exception that the handler
                // for db::Error does not catch.
                line.text(std::get<std::string>(exportCell(p, item)));
                break;
        }
    }
    return line;
}

void detailedReport(Context& ctx, DetailedReport report) {
    const Variant& v = variantOf(report);
    ReportShell shell{ctx, profileOf(v)};
    if (!shell) return;
    overLogoRow(ctx, [&] {
        // start() supplies the run that the feed writes to, so it comes first, and finish() comes
        // after the last line. A cancelled feed returns normally, so finish() is reached then too.
        Run& run = shell.start(layoutOf(v));
        feedDetailed(
            ctx, report, run,
            DetailedSink{.next = [&] { return shell.next(); },
                         .progress = [&](const std::string& text) { shell.progress().setText(text); },
                         .text = [&](const TextLine& line) { shell.textLine(line); },
                         .row = [&](std::vector<ExportCell> cells) { shell.exportRow(std::move(cells)); }});
        shell.finish();
    });
}

}  // namespace

report::Layout detailedLayout(DetailedReport report) {
    return layoutOf(variantOf(report));
}

void feedDetailed(Context& ctx, DetailedReport report, report::Run& run, const DetailedSink& sink) {
    const Variant& v = variantOf(report);
    run.set("GLO:FCH_INI", ctx.glo.fch_ini).set("GLO:FCH_FNL", ctx.glo.fch_fnl);
    std::optional<GroupBreaks> breaks;
    if (v.outer == Outer::Classification) breaks.emplace(ctx);
    // Cost centres are few: each is looked up once a run.
    std::map<std::string, qvlq::StructureCode> costCentres;

    std::size_t lineColumns = 0;
    const Sql statement = statementOf(v, ctx, lineColumns);
    // Reused for all rows, so a field filled under a condition would keep its last value. The
    // conditions on the cost centre and classification fields depend on the variant alone and do
    // not change within a run.
    PrintedLine p;
    try {
        auto cursor = ctx.db().query(statement);
        db::Row row;
        while (cursor->next(row)) {
            if (!sink.next()) break;
            p.dle = db::fromRow<suite::Dle>(row);
            // The joined columns start right after those of DLE: if DLE has 20, the surnames are
            // row[20] and the office description is row[25].
            std::size_t i = lineColumns;
            const std::string apellido = db::asText(row[i]), nombre = db::asText(row[i + 1]);
            p.antiguedad = db::asDate(row[i + 2]);
            p.estado = db::asText(row[i + 3]);
            p.descripcion = db::asText(row[i + 4]);
            p.oficio = db::asText(row[i + 5]);
            p.nmbemp = std::string{values::clip(apellido)} + " " + std::string{values::clip(nombre)};
            ctx.glo.nmbemp = p.nmbemp;
            // With the flag at 1, an employee with any non-blank status is left out. The skip
            // comes before the values are set and printed, so such a line leaves no trace on the
            // pages, in the text file or in the export.
            if (v.checksVrfEmr && ctx.glo.vrf_emr == 1 && !values::clip(p.estado).empty()) continue;
            sink.progress(std::string{values::clip(p.nmbemp)});
            if (v.looksUpCostCentre) {
                // Keyed by the code as stored: 500 lines over 4 cost centres make 4 lookups.
                auto found = costCentres.find(p.dle.ccosto);
                if (found == costCentres.end()) {
                    qvlq::StructureCode code;
                    qvlq::o_traedst_dtx(ctx, "DLE", p.dle.ccosto, "Ccosto", code);
                    found = costCentres.emplace(p.dle.ccosto, std::move(code)).first;
                }
                p.locCcosto = std::string{values::cutToCharacters(found->second.descripcion, 30)};
                p.locCcoEqv = std::string{values::cutToCharacters(found->second.cco_eqv, 20)};
            }
            if (breaks) {
                const GroupBreak& group = breaks->forLine(p.dle);
                // forLine comes first, and the printed key and description are then taken from
                // ctx.glo for this same line.
                p.rpmto = ctx.glo.rpmto;
                p.descpmto = ctx.glo.descpmto;
                run.set("GLO:RPMTO", p.rpmto)
                    .set("GLO:DESCPMTO", p.descpmto)
                    .set("LOC:GRUPO", group.groupKey)
                    .set("GLO:EMPRESA", ctx.glo.empresa)
                    .set("BRF:LOGO", ctx.brf.logo);
            }
            // Group keys and header fields are among these, so all are set before print(); a value
            // set after it would be too late for this line.
            run.set("DLE:OFICIO", p.dle.oficio)
                .set("OFI:DESCRIPCION", p.oficio)
                .set("DLE:CCOSTO", p.dle.ccosto)
                .set("LOC:CCOSTO", p.locCcosto)
                .set("LOC:CCO_EQV", p.locCcoEqv)
                .set("DLE:EMPLEADO", p.dle.empleado)
                .set("GLO:NMBEMP", p.nmbemp)
                .set("EMP:F_ANTIGUEDAD", p.antiguedad)
                .set("DLE:FCH_RET", p.dle.fch_ret)
                .set("DLE:DIA_PRD", p.dle.dia_prd)
                .set("DLE:CLASE_DOTA", p.dle.clase_dota)
                .set("CDT:DESCRIPCION", p.descripcion)
                .set("DLE:TLL_DTE", p.dle.tll_dte)
                .set("DLE:CNT_ETG", p.dle.cnt_etg);
            run.print("detalle");
            sink.text(textLineOf(p, v.textLine));
            std::vector<ExportCell> cells;
            cells.reserve(v.exportColumns.size());
            // Cells follow exportColumns one for one, the order in which profileOf lists the
            // headings.
            for (const auto& c : v.exportColumns) cells.push_back(exportCell(p, c.item));
            sink.row(std::move(cells));
        }
    } catch (const db::Error& error) {
        // A db::Error thrown by a later fetch or by a call inside the loop also lands here; the
        // lines fed before it have already gone to the run and the sink.
        if (v.statementFirst) ui::stop(ctx.option(), error.statement);
        stopForStatement(ctx, error, StopForm::Full, "DLE");
    }
}

void Nom02863Rd(Context& ctx) {
    detailedReport(ctx, DetailedReport::ByCostCentre);
}
void Nom02864R(Context& ctx) {
    detailedReport(ctx, DetailedReport::ByOffice);
}
void Nom02865R(Context& ctx) {
    detailedReport(ctx, DetailedReport::RetiredStaff);
}
void RptEntregaEmp(Context& ctx) {
    detailedReport(ctx, DetailedReport::ByEmployee);
}
void RptDlcClaDet(Context& ctx) {
    detailedReport(ctx, DetailedReport::ByClassification);
}

}  // namespace qvdt
