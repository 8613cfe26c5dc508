/*
 * Turns a Variant into what the report shell needs: profileOf gives the titles, the geometry text
 * and the export headings, and layoutOf builds the bands. The page header is laid out from the
 * height left above the variant's print area; then come the groups, from the outermost to the
 * employee, and one detail band. Its data fields hold names, not values, and feedDetailed sets
 * those names on the run before it prints.
 */
#include "reports/deliveries/detailed_variants.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace qvdt::detailed {

using namespace report;

namespace {

// For the area 354, 1625, 7781, 8865 the text begins with #REPORT,AT(354,1625,7781,8865). The
// paper size and the detail height of 219 are written again in layoutOf, so a change there belongs
// here too.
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
    // The shell gets headings and pictures only; the matching Item stays in the variant, where
    // feedDetailed uses it to pick the cell.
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
    // The header band is placed at 271 and ends 20 above the print area: an area from 1729 leaves
    // 1438.
    const int headerHeight = v.area.y - 271 - 20;

    // The lines under the title keep to the foot of the page header: where the bands start
    // higher (the report without a subtitle), the period, the reference and the headings rise
    // with them, so that the lower headings never run into the first group's header.
    const int fullHeader = 1729 - 271 - 20;
    // An area from 1625 leaves 1334, so the lift is 104: the period moves from 573 to 469 and the
    // upper headings from 1083 to 979. An area starting below 1729 gives 0, not a shift downwards.
    const int lift = std::max(0, fullHeader - headerHeight);
    std::vector<Field> below;
    // Tests the first character, so the subtitle may be empty but not null.
    if (*v.subtitle) below.push_back(Text{v.subtitle, 3646, 375}.withFont(bold));
    const int period = 573 - lift;
    below.push_back(Text{"Del :", 2490, period});
    below.push_back(Value{"GLO:FCH_INI", 3135, period, "@d6."});
    below.push_back(Text{v.betweenDates, 4010, period});
    below.push_back(Value{"GLO:FCH_FNL", 4542, period, "@d6."});
    // The lower row of headings just clears the upper one, so that neither cuts the other short.
    const int upper = 1083 - lift, lower = upper + 130;
    auto caption = [&](const char* text, int x, int y) { below.push_back(Text{text, x, y}.withFont(bold)); };
    // These headings and the employee group's fields further down branch on the same setting, and
    // their positions have to be kept in step.
    if (v.employee == EmployeeHeader::Short) {
        caption("Empleado", 271, upper);
        caption("Apellidos   Nombre", 1479, upper);
        caption("Ingreso", 3594, upper);
        caption("Dias", 4427, upper);
        caption("Firma", 5573, upper);
    } else {
        caption("Empleado", 21, upper);
        caption("Apellidos   Nombre", 900, upper);
        caption("Ingreso", 2850, upper);
        caption("Retiro", 3520, upper);
        caption("Dias ", 4150, upper);
        caption("CCosto", 4560, upper);
        caption("Oficio", 5050, upper);
        caption("Firma", 5900, upper);
    }
    caption("Elemento", 896, lower);
    caption("Talla", 4063, lower);
    caption("Cantidad", 4906, lower);
    if (v.rule) below.push_back(Rule{167, 1385 - lift, 7375});
    layout.pageHeader = commonHeader(v.heading, v.reference, headerHeight, std::move(below),
                                     {.numbering = PageNumbering::Running,
                                      .width = 7813,
                                      .centredFrom = 1979,
                                      .centredWidth = 3865,
                                      .titleY = 198,
                                      .system = {21, 740 - lift},
                                      .reference = Spot{31, 917 - lift}})
                            .at(365, 271);
    layout.pageFooter = Band{"", 156, {}};

    // The captions of the group headers are in the report's font, as wide as their places allow.
    Band costCentre{"",
                    v.outer == Outer::RetiredCostCentre ? 240 : 188,
                    {Text{"Centro de Costo :", -63, 10}, Value{"DLE:CCOSTO", 1813, 10, "@s20"},
                     Value{"LOC:CCOSTO", 2750, 10, "@s30"}}};
    if (v.outer == Outer::CostCentre) {
        costCentre.fields.push_back(Text{"Centro de Costo Equivalente: ", 4990, 10});
        costCentre.fields.push_back(Value{"LOC:CCO_EQV", 6510, 10, "@s20"});
    } else if (v.outer == Outer::RetiredCostCentre) {
        costCentre.fields.push_back(Value{"LOC:CCO_EQV", 5200, 10, "@s20"});
    }
    // Groups are added from the outside in, the order that orderOf sorts by.
    switch (v.outer) {
        case Outer::OfficeAndCostCentre:
            layout.groups.push_back(Group{"oficio", "DLE:OFICIO"}.withHeader(
                Band{"",
                     208,
                     {Text{"Oficio :", -63, 21}, Value{"DLE:OFICIO", 1813, 21, "@s12"},
                      Value{"OFI:DESCRIPCION", 2750, 21, "@s40"}}}));
            // Within an office the lines are grouped by cost centre too, so the case below adds
            // that group second.
            [[fallthrough]];
        case Outer::CostCentre:
        case Outer::RetiredCostCentre:
            layout.groups.push_back(Group{"ccosto", "DLE:CCOSTO"}.withHeader(costCentre));
            break;
        case Outer::Classification:
            // LOC:GRUPO decides the break, while the header shows the key and its description. The
            // widths keep the two long texts apart: the first ends at 21 + 2400 = 2421, before
            // 2500, and the second at 7750, inside the area's 7781.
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
                  Value{"EMP:F_ANTIGUEDAD", 3604, 21, "@d6."}, Value{"DLE:DIA_PRD", 4365, 21, "@n-4.0"},
                  Text{signature, 5583, 21}}}));
    } else {
        // The days are limited to a width of 340, so they end at 4490 and clear the cost centre at
        // 4560.
        layout.groups.push_back(Group{"empleado", "DLE:EMPLEADO"}.withHeader(Band{
            "",
            208,
            {Value{"DLE:EMPLEADO", 21, 21, "@s12"}, Value{"GLO:NMBEMP", 900, 21, "@s30"},
             Value{"EMP:F_ANTIGUEDAD", 2850, 21, "@d6."}, Value{"DLE:FCH_RET", 3520, 21, "@d6."},
             Value{"DLE:DIA_PRD", 4150, 21, "@n-4.0"}.withWidth(340), Value{"DLE:CCOSTO", 4560, 21, "@s6"},
             Value{"DLE:OFICIO", 5050, 21, "@s12"}, Text{signature, 5900, 21}}}));
    }
    // The band's name is the one feedDetailed passes to print(). The quantity prints without
    // decimals here, while the text file gives it two.
    layout.details = {
        Band{"detalle",
             219,
             {Value{"DLE:CLASE_DOTA", 906, 21, "@s12"}, Value{"CDT:DESCRIPCION", 1823, 21, "@s30"},
              Value{"DLE:TLL_DTE", 3969, 21, "@s12"}, Value{"DLE:CNT_ETG", 4594, 21, "@n-7.0"}}}};
    return layout;
}

}  // namespace qvdt::detailed
