/*
 * Builds two finished documents from fixed data, so that each call with the same number of lines
 * feeds the same values. Each builder describes its bands in a Layout, hands it to a Run, sets
 * values by name, prints bands by name and returns what finish gives. A value stays set until it
 * is replaced, so those of the whole report are set once before the first print and the others
 * before each line. The listing leaves headers, totals and page breaks to its groups, while the
 * voucher has no groups and prints its sections itself, in order.
 */
#pragma once
// Two reports of the kinds the module prints, fed with made-up rows: a classified listing with a
// group per structure code and a block per element, and a voucher whose lines print two to a row.

#include <string>

#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace samples {

using namespace report;

// Field positions count from the corner of the band. Placed at 229 and 1240 high, it ends at 1469,
// just above the area of the listing at 1490. Only the reference text varies between callers.
inline Band commonHeader(const std::string& reference) {
    return Band{"",
                1240,
                {Value{"GLO:EMPRESA", 2719, 21, "@s100"}.bold(), PageOfTotal{6313, 21},
                 Image{63, 63, 833, 646, "BRENAK.JPG"}.from("BRF:LOGO"), Text{"Sistema - Kestrova", 969, 188},
                 Value{"TITULO", 3125, 198}.bold().center(), Text{"Fecha :", 6344, 198},
                 Value{"GLO:FECHA", 6760, 198, "@d6."}, Text{reference, 990, 365}, Text{"Hora :", 6344, 375},
                 Value{"GLO:HORA", 6760, 365, "@t4."}, Value{"GLO:USUARIO", 6354, 531, "@s12"},
                 Text{"Clasificado", 3646, 583}.bold(), Text{"Empleado", 125, 927}.bold(),
                 Text{"Talla", 4635, 927}.bold(), Text{"Cantidad", 5333, 927}.bold(),
                 Text{"Es equipo?", 7219, 927}.bold(), Rule{104, 1115, 7646}}}
        .at(260, 229);
}

inline Layout classified() {
    Layout layout;
    layout.title = "Elementos Correspondientes";
    layout.font = {"Tahoma", 8};
    // Ends at 1490 + 8740 = 10230, just above the page footer at 10240.
    layout.area = {260, 1490, 7938, 8740};
    layout.pageHeader = commonHeader("Ref - Wndt:RptDteCla");
    layout.pageFooter = Band{"", 219, {}}.at(260, 10240);
    // The outer group comes first: a new LOC:RMPTO also closes and reopens the element group, even
    // when the element stays the same. Only the outer group has a footer, so quantities are summed
    // per code and not per element.
    layout.groups = {
        Group{"clase", "LOC:RMPTO"}
            .withHeader(Band{"",
                             250,
                             {Value{"LOC:RMPTO", 1115, 21, "@s20"}.box(927, 177),
                              Value{"LOC:DESMPTO", 2177, 21, "@s40"}, Rule{94, 198, 7625}}})
            .withFooter(Band{"",
                             198,
                             {Text{"Total ", 94, 10}.bold(), Value{"LOC:DESMPTO", 542, 10, "@s40"},
                              Sum{"DTE:CANTIDAD", 5385, 10, "@n6"}}}),
        Group{"elemento", "DTE:CLASE_DOTA"}.withHeader(
            Band{"",
                 229,
                 {Text{"Elemento", 500, 10}, Value{"DTE:CLASE_DOTA", 1292, 10, "@s12"},
                  Value{"CDT:DESCRIPCION", 2240, 10, "@s30"}.box(1969, 177), Rule{510, 188, 6833}}}),
    };
    // The name given to the size field is what classifiedDocument uses to show or hide it, so the
    // two must match.
    layout.details = {Band{
        "detalle",
        188,
        {Value{"EMP:EMPLEADO", 63, 10, "@s12"}, Value{"GLO:APENMB", 948, 10, "@s50"},
         Value{"DTE:TALLA", 4323, 10, "@s12"}.right().named("talla"), Value{"DTE:CANTIDAD", 5385, 10, "@n6"},
         Value{"LOC:STRING29", 6021, 21, "@s30"}.box(1031, 167), Check{"LOC:ESEQUIPO", 7219, 10}}}};
    return layout;
}

// Feeds `rows` lines: three structure codes, a few elements each, some of them equipment.
inline Document classifiedDocument(int rows) {
    Run run{classified()};
    run.set("GLO:EMPRESA", "Confecciones Andinas S.A.").set("TITULO", "Elementos Correspondientes");
    // Fixed date and time instead of the clock, so the header does not change from one run to the
    // next.
    run.set("GLO:FECHA", values::Date::fromYmd(2026, 3, 5)).set("GLO:HORA", values::Time::fromHms(9, 5, 7));
    run.set("GLO:USUARIO", "ADMIN");
    const char* codes[] = {"ADM", "PLANTA", "VENTAS"};
    const char* elements[][2] = {{"BOTAS", "Botas de seguridad punta de acero"},
                                 {"CASCO", "Casco dieléctrico clase E"},
                                 {"OVEROL", "Overol de dril azul oscuro"}};
    for (int i = 0; i < rows; ++i) {
        // Multiplying first spreads the codes evenly: of 90 rows, 0 to 29 get code 0, 30 to 59
        // code 1 and 60 to 89 code 2. The element changes every four rows. Rows 28 to 31 all have
        // element 1, so the code changes at row 30 in the middle of an element.
        int code = i * 3 / rows, element = (i / 4) % 3;
        bool equipment = element == 1;
        run.set("LOC:RMPTO", codes[code]).set("LOC:DESMPTO", std::string{"Centro de costo "} + codes[code]);
        run.set("DTE:CLASE_DOTA", elements[element][0]).set("CDT:DESCRIPCION", elements[element][1]);
        run.set("EMP:EMPLEADO", std::to_string(1000 + i))
            .set("GLO:APENMB", "Pérez Gómez Ana María " + std::to_string(i));
        run.set("DTE:TALLA", i % 2 ? "M" : "42")
            .set("DTE:CANTIDAD", 1 + i % 3)
            .set("LOC:ESEQUIPO", equipment ? 1 : 0);
        // Set both ways on each line, so a size hidden for equipment comes back on the next line
        // that is not.
        run.show("talla", !equipment);
        run.print("detalle");
    }
    return run.finish();
}

// A voucher: a heading, the lines two to a row, and a signature block, on letter paper.
inline Document voucherDocument(int lines) {
    Layout layout;
    layout.font = {"Arial", 8};
    // The width is twice the 3875 of a line band, which is what lets two lines share a row;
    // changing one means changing the other. The height reaches 11000, the foot of a letter sheet.
    layout.area = {198, 10, 7750, 10990};
    // The column headings appear twice in one full-width band, the second set from 3875 on, over
    // the right-hand line of each row.
    layout.details = {
        Band{"cabecera",
             1146,
             {Image{177, 167, 1313, 906, "BRENAK.JPG"},
              Value{"GLO:EMPRESA", 1594, 250, "@s100"}.withWidth(4813),
              Text{"ENTREGA DE VESTIDO Y CALZADO DE LABOR", 2156, 427},
              Text{"Sistema - Kestrova", 1563, 719}}},
        Band{"columnas",
             250,
             {Text{"Elemento", 146, 104}, Text{"Cantidad", 2594, 104}, Text{"Talla", 3198, 104},
              Text{"Elemento", 3875, 104}, Text{"Cantidad", 6427, 104}, Text{"Talla", 7010, 104}}},
        Band{"linea",
             146,
             {Value{"DLE:CLASE_DOTA", 135, 10, "@s12"},
              Value{"CDT:DESCRIPCION", 781, 10, "@s40"}.withWidth(1990),
              Value{"DLE:CNT_ETG", 2729, 10, "@n-7"}, Value{"DLE:TLL_DTE", 3167, 10, "@s12"}}}
            .withWidth(3875),
        Band{"firma",
             600,
             {Text{"Observaciones :", 208, 21}, Value{"GLO:OBSERVACION", 1094, 21}.withWidth(6354).wrap(),
              Text{"Recibí :", 427, 208}, Text{"______________________________", 1354, 198}}},
    };
    Run run{layout};
    run.set("GLO:EMPRESA", "Confecciones Andinas S.A.");
    // Long enough to wrap in its 6354, which makes the signature band grow and pushes the
    // signature line down.
    run.set(
        "GLO:OBSERVACION",
        "Entrega semestral de dotación. El empleado se compromete a usar los elementos durante la jornada "
        "laboral y a devolver los que reciba en reposición.");
    run.print("cabecera");
    run.print("columnas");
    const char* names[] = {"Camisa manga larga", "Pantalón de dril", "Botas de seguridad",
                           "Guantes de vaqueta", "Gafas de seguridad"};
    for (int i = 0; i < lines; ++i) {
        run.set("DLE:CLASE_DOTA", "EL" + std::to_string(100 + i)).set("CDT:DESCRIPCION", names[i % 5]);
        run.set("DLE:CNT_ETG", i % 2 ? 2 : 1).set("DLE:TLL_DTE", i % 2 ? "L" : "40");
        run.print("linea");
    }
    // A full-width band starts below the last row even when that row is half filled: five lines
    // take three rows, 3 x 146 = 438, and the signature comes after them.
    run.print("firma");
    return run.finish();
}

}  // namespace samples
