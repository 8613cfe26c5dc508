#include "reports/deliveries/detailed_variants.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace qvdt::detailed {

using namespace report;

namespace {

std::string geometryOf(const Frame& area) {
    return "#REPORT,AT(" + std::to_string(area.x) + "," + std::to_string(area.y) + "," +
           std::to_string(area.width) + "," + std::to_string(area.height) +
           "),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,219)";
}

}  // namespace

ReportProfile profileOf(const Variant& v) {
    ReportProfile profile{.key = v.key,
                          .title = v.heading,
                          .geometry = geometryOf(v.area),
                          .progressTitle = "Generando Reporte...",
                          .exportTitle = v.exportTitle,
                          .exportColumns = {},
                          .previewMaximised = v.previewMaximised};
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

}  // namespace qvdt::detailed
