#include "reports/deliveries/detailed_deliveries.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "common/group_break.hpp"
#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace {

// The outer groups above the employee, outermost first.
enum class Outer { CostCentre, OfficeAndCostCentre, RetiredCostCentre, None, Classification };
// What the employee header shows: the short form, or the one with the retirement date, the cost
// centre and the office.
enum class EmployeeHeader { Short, WithRetirement };
// Which lines a report takes besides its ranges.
enum class Lines {
    OfPeriod,      // of the controls of exactly the chosen period, without a retirement date
    RetiredStaff,  // of the delivery date, of employees retired ("R") within the chosen period
    OfDeliveryDate,
};

// A value of a printed line, as the text file and the export write it.
enum class Item {
    Empleado,
    NmbEmp,
    Antiguedad,
    Retiro,
    Dias,
    CCosto,
    LocCCosto,
    LocCcoEqv,
    Oficio,
    OfiDescripcion,
    ClaseDota,
    Descripcion,
    Talla,
    Cantidad,
    Rpmto,
    Descpmto,
};

struct ExportItem {
    ExportColumnProfile column;
    Item item;
};

// What tells one detailed report from another. A report names only where it differs from the
// defaults, which are what most of the family does.
struct Variant {
    const char* key;                     // procedure key: right, help, BRF:PROCESO, file names
    const char* heading;                 // title of the page header and of the preview
    const char* subtitle = "Detallado";  // "" for none
    const char* reference;
    const char* betweenDates = "";  // the caption between the two period dates
    const char* fontName = "Tahoma";
    Frame area;  // the bands below the page header; gives the page index's first line
    bool costCentreRange = true;
    bool officeRange = false;
    Lines lines = Lines::OfPeriod;
    bool selfService = true;        // the user's self-service restriction applies
    bool checksVrfEmr = false;      // GLO:VRF_EMR = 1 leaves out employees whose status is not blank
    bool looksUpCostCentre = true;  // the description and equivalent of the line's cost centre
    bool statementFirst = true;     // a failed statement is first shown by itself, then with the error
    Outer outer;
    EmployeeHeader employee = EmployeeHeader::Short;
    bool rule = false;                      // a rule under the column headings
    std::vector<const char*> outerOrder{};  // the outer groups' columns, before the employee's
    std::vector<Item> textLine;
    const char* exportTitle = "Report the VSV";
    std::vector<ExportItem> exportColumns;
};

const ExportItem kEmpleado{{"EMPLEADO", "@s20"}, Item::Empleado};
const ExportItem kNmbEmp{{"NMBEMP", "@S20"}, Item::NmbEmp};
const ExportItem kAntiguedad{{"F_ANTIGUEDAD", "@d6."}, Item::Antiguedad};
const ExportItem kRetiro{{"FECHA DE RETIRO", "@d6."}, Item::Retiro};
const ExportItem kDias{{"DIAS LABORADOS EN EL PERIODO", "@n-4.0"}, Item::Dias};
const ExportItem kCentro{{"CENTRO DE COSTO", "@s20"}, Item::CCosto};
const ExportItem kClase{{"CLASE DE DOTACION", "@s12"}, Item::ClaseDota};
const ExportItem kDescripcion{{"DESCRIPCION", "@s60"}, Item::Descripcion};
const ExportItem kTalla{{"TALLA DE LA DOTACION", "@s12"}, Item::Talla};
const ExportItem kCantidad{{"CANTIDAD ENTREGADA", "@n-7.0"}, Item::Cantidad};

const std::vector<Item> kShortLine{Item::Empleado,  Item::NmbEmp,      Item::Antiguedad, Item::Dias,
                                   Item::ClaseDota, Item::Descripcion, Item::Talla,      Item::Cantidad};
const std::vector<Item> kRetiredLine{Item::Empleado,    Item::NmbEmp, Item::Antiguedad, Item::Retiro,
                                     Item::Dias,        Item::CCosto, Item::Oficio,     Item::ClaseDota,
                                     Item::Descripcion, Item::Talla,  Item::Cantidad};

// The table of differences.
const Variant kByCostCentre{
    .key = "nom02863rd",
    .heading = "Entregas por Centro de Costo",
    .reference = "Ref - Wndt:nom02863rd",
    .betweenDates = "Al ",
    .area = {354, 1729, 7781, 8521},
    .checksVrfEmr = true,
    .outer = Outer::CostCentre,
    .rule = true,
    .outerOrder = {"DLE.CCOSTO"},
    .textLine = kShortLine,
    .exportColumns = {kCentro,
                      {{"CCOSTO", "@s30"}, Item::LocCCosto},
                      {{"CCO_EQV", "@s20"}, Item::LocCcoEqv},
                      kEmpleado,
                      kNmbEmp,
                      kAntiguedad,
                      kDias,
                      kClase,
                      kDescripcion,
                      kTalla,
                      kCantidad},
};
const Variant kByOffice{
    .key = "nom02864r",
    .heading = "Elemento por Oficio Centro de Costo",
    .subtitle = "",
    .reference = "Ref - Wndt:Nom02864r",
    .fontName = "Arial",
    .area = {354, 1625, 7781, 8865},
    .officeRange = true,
    .statementFirst = false,
    .outer = Outer::OfficeAndCostCentre,
    .outerOrder = {"DLE.OFICIO", "DLE.CCOSTO"},
    .textLine = kShortLine,
    .exportTitle = "Report the DLE",
    .exportColumns = {{{"OFICIO", "@s12"}, Item::Oficio},
                      {{"DESCRIPCIóN DEL OFICIO", "@s150"}, Item::OfiDescripcion},
                      kCentro,
                      {{"", ""}, Item::LocCCosto},
                      kEmpleado,
                      kNmbEmp,
                      kAntiguedad,
                      kDias,
                      kClase,
                      kDescripcion,
                      kTalla,
                      kCantidad},
};
const Variant kRetiredStaff{
    .key = "nom02865r",
    .heading = "Entregas Personal Retirado",
    .reference = "Ref - Wndt:Nom02865r",
    .area = {354, 1719, 7781, 8531},
    .lines = Lines::RetiredStaff,
    .outer = Outer::RetiredCostCentre,
    .employee = EmployeeHeader::WithRetirement,
    .outerOrder = {"DLE.CCOSTO"},
    .textLine = kRetiredLine,
    .exportColumns = {{{"", ""}, Item::LocCcoEqv},
                      {{"", ""}, Item::LocCCosto},
                      kCentro,
                      kEmpleado,
                      kNmbEmp,
                      kAntiguedad,
                      kRetiro,
                      kDias,
                      kCentro,
                      {{"OFICIO", "@s12"}, Item::Oficio},
                      kClase,
                      kDescripcion,
                      kTalla,
                      kCantidad},
};
const Variant kByEmployee{
    .key = "Qvdt:RptEntregaEmp",
    .heading = "Entregas Por Empleado",
    .reference = "Ref - Qvdt:RptEntregaEmp",
    .area = {354, 1719, 7781, 8531},
    .costCentreRange = false,
    .lines = Lines::OfDeliveryDate,
    .looksUpCostCentre = false,
    .outer = Outer::None,
    .employee = EmployeeHeader::WithRetirement,
    .textLine = kRetiredLine,
    .exportColumns = {kEmpleado,
                      kNmbEmp,
                      kAntiguedad,
                      kRetiro,
                      kDias,
                      kCentro,
                      {{"OFICIO", "@s20"}, Item::Oficio},
                      kClase,
                      kDescripcion,
                      kTalla,
                      kCantidad},
};
const Variant kByClassification{
    .key = "Qvdt:RptDLCClaDet",
    .heading = "Entregas por Clasificado",
    .reference = "Ref - Qvdt:RptDLCClaDet",
    .betweenDates = "Al ",
    .area = {354, 1729, 7781, 8521},
    .costCentreRange = false,
    .selfService = false,
    .checksVrfEmr = true,
    .looksUpCostCentre = false,
    .statementFirst = false,
    .outer = Outer::Classification,
    .rule = true,
    .textLine = {Item::Rpmto, Item::Descpmto, Item::Empleado, Item::NmbEmp, Item::Antiguedad, Item::Dias,
                 Item::ClaseDota, Item::Descripcion, Item::Talla, Item::Cantidad},
    .exportColumns = {{{"RPMTO", "@S20"}, Item::Rpmto},
                      {{"DESCPMTO", "@S20"}, Item::Descpmto},
                      kEmpleado,
                      kNmbEmp,
                      kAntiguedad,
                      kDias,
                      kClase,
                      kDescripcion,
                      kTalla,
                      kCantidad},
};

std::string geometryOf(const Frame& area) {
    return "#REPORT,AT(" + std::to_string(area.x) + "," + std::to_string(area.y) + "," +
           std::to_string(area.width) + "," + std::to_string(area.height) +
           "),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,219)";
}

ReportProfile profileOf(const Variant& v) {
    ReportProfile profile{.key = v.key,
                          .title = v.heading,
                          .geometry = geometryOf(v.area),
                          .progressTitle = "Generando Reporte...",
                          .exportTitle = v.exportTitle,
                          .exportColumns = {}};
    for (const auto& c : v.exportColumns) profile.exportColumns.push_back(c.column);
    return profile;
}

Layout layoutOf(const Variant& v) {
    Layout layout;
    layout.title = v.heading;
    layout.paper = Paper::user(8500, 11000);
    layout.area = v.area;
    layout.font = Font{v.fontName, 8};
    const Font bold{v.fontName, 8, true};
    const int headerHeight = v.area.y - 271 - 20;

    // The lines under the title keep to the foot of the page header: where the bands start
    // higher (the report without a subtitle), the period and the headings rise with them, so
    // that the lower headings never run into the first group's header.
    const int fullHeader = 1729 - 271 - 20;
    const int lift = std::max(0, fullHeader - headerHeight);
    std::vector<Field> below;
    if (*v.subtitle) below.push_back(Text{v.subtitle, 900, 760}.withWidth(5300).center().withFont(bold));
    const int period = 930 - lift;
    below.push_back(Text{"Del :", 2490, period});
    below.push_back(Value{"GLO:FCH_INI", 2900, period, "@d6."});
    below.push_back(Text{v.betweenDates, 4010, period});
    below.push_back(Value{"GLO:FCH_FNL", 4300, period, "@d6."});
    const int upper = 1110 - lift, lower = upper + 150;
    auto caption = [&](const char* text, int x, int y) { below.push_back(Text{text, x, y}.withFont(bold)); };
    if (v.employee == EmployeeHeader::Short) {
        caption("Empleado", 21, upper);
        caption("Apellidos   Nombre", 1333, upper);
        caption("Ingreso", 3604, upper);
        below.push_back(Text{"Dias", 4300, upper}.withWidth(365).right().withFont(bold));
        caption("Firma", 5583, upper);
    } else {
        caption("Empleado", 21, upper);
        caption("Apellidos   Nombre", 900, upper);
        caption("Ingreso", 2850, upper);
        caption("Retiro", 3520, upper);
        below.push_back(Text{"Dias ", 4150, upper}.withWidth(340).right().withFont(bold));
        caption("CCosto", 4560, upper);
        caption("Oficio", 5050, upper);
        caption("Firma", 5900, upper);
    }
    caption("Elemento", 906, lower);
    caption("Talla", 3969, lower);
    below.push_back(Text{"Cantidad", 4594, lower}.withWidth(600).right().withFont(bold));
    if (v.rule) below.push_back(Rule{0, lower + 160, 7375});
    layout.pageHeader = commonHeader(v.heading, v.reference, headerHeight, std::move(below)).at(365, 271);
    layout.pageFooter = Band{"", 156, {}};

    Band costCentre{"",
                    v.outer == Outer::RetiredCostCentre ? 240 : 188,
                    {Text{"Centro de Costo :", 21, 10}.withFont(bold), Value{"DLE:CCOSTO", 1313, 10, "@s20"},
                     Value{"LOC:CCOSTO", 2750, 10, "@s30"}}};
    if (v.outer == Outer::CostCentre) {
        costCentre.fields.push_back(Text{"Centro de Costo Equivalente: ", 4400, 10}.withFont(bold));
        costCentre.fields.push_back(Value{"LOC:CCO_EQV", 6300, 10, "@s20"});
    } else if (v.outer == Outer::RetiredCostCentre) {
        costCentre.fields.push_back(Value{"LOC:CCO_EQV", 5200, 10, "@s20"});
    }
    switch (v.outer) {
        case Outer::OfficeAndCostCentre:
            layout.groups.push_back(Group{"oficio", "DLE:OFICIO"}.withHeader(
                Band{"",
                     208,
                     {Text{"Oficio :", 21, 21}.withFont(bold), Value{"DLE:OFICIO", 1313, 21, "@s12"},
                      Value{"OFI:DESCRIPCION", 2750, 21, "@s40"}}}));
            [[fallthrough]];
        case Outer::CostCentre:
        case Outer::RetiredCostCentre:
            layout.groups.push_back(Group{"ccosto", "DLE:CCOSTO"}.withHeader(costCentre));
            break;
        case Outer::Classification:
            layout.groups.push_back(Group{"clasificacion", "LOC:GRUPO"}.withHeader(
                Band{"",
                     188,
                     {Value{"GLO:RPMTO", 21, 10, "@s255"}.withWidth(2400).withFont(bold),
                      Value{"GLO:DESCPMTO", 2500, 10, "@s255"}.withWidth(5250)}}));
            break;
        case Outer::None:
            break;
    }
    const char* signature = "______________________________";
    if (v.employee == EmployeeHeader::Short) {
        layout.groups.push_back(Group{"empleado", "DLE:EMPLEADO"}.withHeader(
            Band{"",
                 208,
                 {Value{"DLE:EMPLEADO", 21, 21, "@s20"}, Value{"GLO:NMBEMP", 1333, 21, "@s30"},
                  Value{"EMP:F_ANTIGUEDAD", 3604, 21, "@d6."},
                  Value{"DLE:DIA_PRD", 4300, 21, "@n-4.0"}.withWidth(365), Text{signature, 5583, 21}}}));
    } else {
        layout.groups.push_back(Group{"empleado", "DLE:EMPLEADO"}.withHeader(Band{
            "",
            208,
            {Value{"DLE:EMPLEADO", 21, 21, "@s12"}, Value{"GLO:NMBEMP", 900, 21, "@s30"},
             Value{"EMP:F_ANTIGUEDAD", 2850, 21, "@d6."}, Value{"DLE:FCH_RET", 3520, 21, "@d6."},
             Value{"DLE:DIA_PRD", 4150, 21, "@n-4.0"}.withWidth(340), Value{"DLE:CCOSTO", 4560, 21, "@s6"},
             Value{"DLE:OFICIO", 5050, 21, "@s12"}, Text{signature, 5900, 21}}}));
    }
    layout.details = {Band{
        "detalle",
        219,
        {Value{"DLE:CLASE_DOTA", 906, 21, "@s12"}, Value{"CDT:DESCRIPCION", 1823, 21, "@s30"},
         Value{"DLE:TLL_DTE", 3969, 21, "@s12"}, Value{"DLE:CNT_ETG", 4594, 21, "@n-7.0"}.withWidth(600)}}};
    return layout;
}

// A delivery line with what the report reads beside it.
struct PrintedLine {
    suite::Dle dle;
    std::string nmbemp;  // GLO:NMBEMP: surnames, one blank, first names; " " when not on file
    values::Date antiguedad, retiro;
    std::string estado;
    std::string descripcion;  // of the element; blank when not on file
    std::string oficio;       // description of the office
    std::string locCcosto, locCcoEqv;
    std::string rpmto, descpmto;
};

template <db::Declared R>
Sql columnsOf(const std::string& alias, std::size_t& count) {
    std::vector<Sql> names;
    for (const auto& c : R::table().boundColumns())
        if (c.set) names.push_back(Sql::identifier(alias + "." + c.info.name));
    count = names.size();
    return Sql::join(names, ", ");
}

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

Sql statementOf(const Variant& v, Context& ctx, std::size_t& lineColumns) {
    const auto& glo = ctx.glo;
    Sql s{"SELECT "};
    s << columnsOf<suite::Dle>("DLE", lineColumns)
      << ", EMP.APELLIDO, EMP.NOMBRE, EMP.F_ANTIGUEDAD, EMP.ESTADO, EMP.F_RETIRO, CDT.DESCRIPCION, "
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
            s << " AND DLE.FCH_ETG = " << glo.fch_etg << " AND EMP.ESTADO = " << std::string{"R"}
              << " AND EMP.F_RETIRO >= " << glo.fch_ini << " AND EMP.F_RETIRO <= " << glo.fch_fnl;
            break;
        case Lines::OfDeliveryDate:
            s << " AND DLE.FCH_ETG = " << glo.fch_etg;
            break;
    }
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
                line.text(std::get<std::string>(exportCell(p, item)));
                break;
        }
    }
    return line;
}

const Variant& variantOf(DetailedReport report) {
    switch (report) {
        case DetailedReport::ByCostCentre:
            return kByCostCentre;
        case DetailedReport::ByOffice:
            return kByOffice;
        case DetailedReport::RetiredStaff:
            return kRetiredStaff;
        case DetailedReport::ByEmployee:
            return kByEmployee;
        case DetailedReport::ByClassification:
            break;
    }
    return kByClassification;
}

void detailedReport(Context& ctx, DetailedReport report) {
    const Variant& v = variantOf(report);
    ReportShell shell{ctx, profileOf(v)};
    if (!shell) return;
    overLogoRow(ctx, [&] {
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
    PrintedLine p;
    try {
        auto cursor = ctx.db().query(statement);
        db::Row row;
        while (cursor->next(row)) {
            if (!sink.next()) break;
            p.dle = db::fromRow<suite::Dle>(row);
            std::size_t i = lineColumns;
            const std::string apellido = db::asText(row[i]), nombre = db::asText(row[i + 1]);
            p.antiguedad = db::asDate(row[i + 2]);
            p.estado = db::asText(row[i + 3]);
            p.retiro = db::asDate(row[i + 4]);
            p.descripcion = db::asText(row[i + 5]);
            p.oficio = db::asText(row[i + 6]);
            p.nmbemp = std::string{values::clip(apellido)} + " " + std::string{values::clip(nombre)};
            ctx.glo.nmbemp = p.nmbemp;
            if (v.checksVrfEmr && ctx.glo.vrf_emr == 1 && !values::clip(p.estado).empty()) continue;
            sink.progress(std::string{values::clip(p.nmbemp)});
            if (v.looksUpCostCentre) {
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
                p.rpmto = ctx.glo.rpmto;
                p.descpmto = ctx.glo.descpmto;
                run.set("GLO:RPMTO", p.rpmto)
                    .set("GLO:DESCPMTO", p.descpmto)
                    .set("LOC:GRUPO", group.groupKey)
                    .set("GLO:EMPRESA", ctx.glo.empresa)
                    .set("BRF:LOGO", ctx.brf.logo);
            }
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
            for (const auto& c : v.exportColumns) cells.push_back(exportCell(p, c.item));
            sink.row(std::move(cells));
        }
    } catch (const db::Error& error) {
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
