/*
 * Lays out the personalised voucher and prints it twice for each employee, first the company's
 * copy and then the employee's. The layout has no groups: every band is a named detail, and
 * feedPersonal decides the order by printing them by name. Stock issues are gathered while the
 * company's copy prints and delivered marks while the employee's copy prints, so that each line
 * counts once for each effect although it appears on both copies. The settings read by
 * readPersonalSettings choose the signature block, fill in who delivers and decide whether stock
 * is issued.
 */
#include "reports/deliveries/personal_voucher.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "common/group_break.hpp"
#include "reports/deliveries/voucher_lines.hpp"
#include "reports/deliveries/voucher_rules.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt::vouchers {

using report::Band;
using report::Image;
using report::Text;
using report::Value;

namespace {

constexpr const char* kUnderscores = "______________________________";

// The signature block; the second variant stands a few thousandths lower.
Band signatureBlock(const char* name, int variant) {
    // Any variant other than 1 gives the second block.
    const bool first = variant == 1;
    // Picks one of two coordinates, horizontal ones as well as vertical: y(1094, 1083) gives 1094
    // in the first block and 1083 in the second. Both blocks thus share one list of texts, and a
    // change of wording reaches both.
    auto y = [&](int one, int two) { return first ? one : two; };
    return Band{
        name,
        first ? 1240 : 1250,
        {Text{"Observaciones :", 208, 21},
         Value{"GLO:OBSERVACION", y(1094, 1083), 21}.box(6354, y(146, 177)).wrap(),
         Text{"Recibí :", 427, y(208, 229)}, Text{kUnderscores, y(1354, 1344), y(198, 229)},
         Text{"C.C. Nro :", 625, y(354, 385)}, Value{"EMP:EMPLEADO", 1375, y(354, 385), "@s12"},
         Text{"Entregado por :", 4594, y(208, 240)}, Value{"LOC:NOMBREFUN", 5417, y(229, 260), "@s40"},
         Text{"Cargo :", 4833, y(375, 406)}, Value{"LOC:CARGOFUN", 5417, y(417, 448), "@s40"},
         Text{"fecha :", 750, y(500, 531)}, Value{"LOC:STRCIUFECHA", 1375, y(500, 531), "@s59"},
         Text{"NOTA: Los empleados que reciban dotación  de vestidos y calzado, quedan obligados a  "
              "destinarla a su uso personal y durante",
              198, y(656, 677)},
         Text{"la jornada laboral y en caso de que así no lo hiciere, la Empresa  quedará exonerada de "
              "hacer el suministro  semestral siguiente,",
              y(188, 208), y(802, 823)},
         Text{first ? " previa información de los superiores inmediatos de éste."
                    : "previa información de los superiores inmediatos de éste.",
              y(146, 198), y(938, 969)},
         Text{"Articulo 2. Decreto 896 de 1995", y(146, 177), y(1083, 1125)}}};
}

// Descriptions of the organisational codes, read once per kind and code in a run.
class Descriptions {
  public:
    // Keeps a reference to the context, so the object must not outlive it; feedPersonal holds one
    // for the length of a run.
    explicit Descriptions(Context& ctx) : ctx_{ctx} {}
    const std::string& operator()(const std::string& kind, std::string_view code) {
        // Blanks are taken off both ends before the code becomes a key, so "  12 " and "12" share
        // one entry and are read once.
        std::string_view trimmed = values::clip(code);
        // For a blank code the search finds nothing and returns the largest size value. The
        // minimum brings that down to the length, here 0, since removing more characters than the
        // view holds is undefined.
        trimmed.remove_prefix(std::min(trimmed.find_first_not_of(' '), trimmed.size()));
        std::string clipped{trimmed};
        auto key = std::make_pair(kind, clipped);
        auto found = known_.find(key);
        if (found != known_.end()) return found->second;
        // An empty description is kept like any other, so it is not read again either. The
        // returned reference stays valid while later codes are added, because a std::map does not
        // move its entries.
        return known_.emplace(key, qvlq::describedts(ctx_, kind, clipped)).first->second;
    }

  private:
    Context& ctx_;
    std::map<std::pair<std::string, std::string>, std::string> known_;
};

// Whether the company's copies of this run issue the stock: an original, the stock leaving at
// the voucher ("R") and the inventory handled ("S"), in any case.
bool dischargesStock(std::string_view kind, const PersonalSettings& settings) {
    // All three conditions are needed. With the fallbacks of readPersonalSettings, "R" and "N",
    // the last one fails, so no stock is issued until the inventory setting is changed to "S".
    return isOriginal(kind) && values::upper(values::clip(settings.descarga)) == "R" &&
           values::upper(values::clip(settings.mnjinv)) == "S";
}

}  // namespace

PersonalSettings readPersonalSettings(Context& ctx) {
    PersonalSettings s;
    // The five settings differ only in key, description and fallback; the other arguments are the
    // same for each read.
    auto read = [&](const char* key, const char* description, const char* fallback) {
        return qvlq::leervsv(ctx, key, 0, description, "Alfanumerica", fallback);
    };
    // Cut to one character, because dischargesStock compares the whole value with a single letter:
    // a stored "Recibo" becomes "R" and matches.
    s.descarga = std::string{values::cutToCharacters(
        read("Qvdt:Descarga", "Indica donde descarga inventario (Recibo o Grabacion)", "R"), 1)};
    s.mnjinv = std::string{
        values::cutToCharacters(read("Qvdt:MnjInv", "Indica si maneja la tabla de articulos", "N"), 1)};
    // The 40 characters here and for the position below match the "@s40" pictures of the signature
    // block.
    s.nombrefun = std::string{values::cutToCharacters(
        read("qvdt:nombrefun", "Nombre del Funcionario que entrega la dotacion", ""), 40)};
    s.cargofun = std::string{values::cutToCharacters(
        read("qvdt:cargofun", "cargo del Funcionario que entrega la dotacion", ""), 40)};
    // Kept as text; signatureVariant turns it into the number of a block when the run starts.
    s.pieimprime =
        std::string{values::cutToCharacters(read("qvdt:pieImprime", "Pie que se va a Imprimir", "2"), 4)};
    return s;
}

// The band names given here are the strings that feedPersonal passes to run.print, so a band has
// to be renamed in both places.
report::Layout personalLayout() {
    report::Layout layout;
    layout.title = "Comprobante de Entrega Personalizado";
    layout.paper = report::Paper::letter();
    layout.area = {198, 10, 7750, 10990};
    layout.font = report::Font{"Arial", 8};

    // The heading is a detail band and not a page header, since both copies may stand on one page
    // and each needs its own.
    Band header{"encabezado",
                1146,
                {Image{177, 167, 1313, 906, "BRENAK.JPG"}.from("BRF:LOGO"),
                 Value{"GLO:EMPRESA", 1594, 250, "@s100"}.withWidth(4813).bold(),
                 Text{"ENTREGA DE VESTIDO Y CALZADO DE LABOR", 2156, 427}.bold(),
                 Text{"Sistema - Kestrova", 1563, 719}, Text{"Ref - Wndt:Nom02866r2", 1563, 844},
                 Value{"GLO:USUARIO", 1552, 979, "@s8"}}};
    // The labels of the second column end a blank's width before their values at 5260, as the
    // other labels of the band do.
    constexpr int kLabelsEnd = 5200;
    // "  -  " stands between the period's dates; its blanks would not fit the room before the end
    // date, so the dash stands centred in that room.
    Band employee{"empleado",
                  1271,
                  {Text{"Periodo de  Entrega :", 219, 21},
                   Value{"DLC:FINI", 1292, 21, "@d6."},
                   Text{"-", 1896, 21}.withWidth(156).center(),
                   Value{"DLC:FFIN", 2052, 21, "@d6."},
                   Text{"Entrega Número :", 4646, 21},
                   Value{"DLE:CNSDLC", 5583, 21, "@s30"},
                   Value{"EMP:NOMBRE", 208, 177, "@s25"}.bold(),
                   Value{"EMP:APELLIDO", 1979, 188, "@s25"}.bold(),
                   Text{"Documento :", 4885, 188},
                   Value{"EMP:EMPLEADO", 5583, 188, "@s20"},
                   Value{"LOC:COPIA", 3323, 354, "@s9"}.bold(),
                   Text{"Fecha Ingreso :", 188, 500},
                   Value{"EMP:F_INGRESO", 1042, 500, "@d6."},
                   Text{"Oficio :", 208, 656},
                   Value{"EMP:OFICIO", 1042, 646, "@s12"},
                   Value{"LOC:OFICIO", 2323, 646, "@s40"},
                   Text{"Division :", 4500, 646}.withWidth(kLabelsEnd - 4500).right(),
                   Value{"EMP:DIVISION", 5260, 646, "@s12"},
                   Value{"LOC:DIVISION", 6042, 646, "@s30"},
                   Text{"Dependencia :", 208, 823},
                   Value{"EMP:DPTO", 1042, 792, "@s20"},
                   Value{"LOC:DEPENDENCIA", 2323, 792, "@s40"},
                   Text{"Subgrupo :", 4500, 792}.withWidth(kLabelsEnd - 4500).right(),
                   Value{"EMP:SUBGRUPO", 5260, 792, "@s12"},
                   Value{"LOC:SUBGRUPO", 6042, 792, "@s30"},
                   Text{"Clase :", 208, 958},
                   Value{"EMP:CLASE", 1042, 958, "@s16"},
                   Value{"LOC:CLASE", 2323, 938, "@s40"},
                   Text{"Ubicacion :", 4500, 938}.withWidth(kLabelsEnd - 4500).right(),
                   Value{"EMP:UBICACION", 5260, 938, "@s12"},
                   Value{"LOC:UBICACION", 6042, 938, "@s30"},
                   Text{"Elemento", 146, 1094}.bold(),
                   Text{"Cantidad", 2594, 1104}.bold(),
                   Text{"Talla", 3198, 1104}.bold(),
                   Text{"Elemento", 3875, 1104}.bold(),
                   Text{"Cantidad", 6427, 1104}.bold(),
                   Text{"Talla", 7010, 1104}.bold()}};
    Band line{
        "linea",
        146,
        {Value{"DLE:CLASE_DOTA", 135, 10, "@s12"}, Value{"CDT:DESCRIPCION", 781, 10, "@s40"}.withWidth(1990),
         Value{"DLE:CNT_ETG", 2729, 10, "@n-7"}, Value{"DLE:TLL_DTE", 3167, 10, "@s12"}}};
    // Half of the area's 7750, so two lines fit side by side: the first begins at 0 and the second
    // at 3875, under the second set of headings.
    line.withWidth(3875);
    // Closes the company's copy. The rule across the width parts it from the employee's copy when
    // both share the page, which is why the employee's mark has none.
    Band companyMark{"marca_empresa", 198, {Text{"EMPRESA", 3708, 0}.bold(), report::Rule{0, 188, 7646}}};
    Band employeeMark{"marca_empleado", 146, {Text{"EMPLEADO", 3677, 31}.bold()}};

    // The order of this list is not the order on paper: both signature blocks are listed, but a
    // run prints only one of them, and the blank row may be printed several times or not at all.
    layout.details = {header,
                      employee,
                      line,
                      Band{"blanco", 188, {}},
                      signatureBlock("firma1", 1),
                      signatureBlock("firma2", 2),
                      companyMark,
                      employeeMark};
    return layout;
}

void feedPersonal(Context& ctx, report::Run& run, VoucherEffects& effects, const PersonalSettings& settings,
                  const std::string& dateInWords, const Feed& feed) {
    const bool original = isOriginal(ctx.glo.tiporecibo);
    const bool fromDeliveryWindow = ctx.glo.desde_entrega == 1;
    const bool discharge = dischargesStock(ctx.glo.tiporecibo, settings);
    // Settled once for the run, so all vouchers of the run carry the same block.
    const char* signature = signatureVariant(settings.pieimprime) == 1 ? "firma1" : "firma2";
    Elements elements{ctx.db()};
    Descriptions describe{ctx};
    GroupBreaks breaks{ctx};
    // Without a named company index and classified breaks, the company in the context is left as
    // it is for the whole run.
    const bool companyPerRow = !values::clip(ctx.glo.trcindicecia).empty() && breaks.classified();

    // These values are the same for every employee and are set once. The date is cut to 59
    // characters to match the "@s59" picture in the signature block.
    run.set("LOC:COPIA", copyMark(ctx.glo.tiporecibo, "C O P I A"))
        .set("LOC:STRCIUFECHA", std::string{values::cutToCharacters(values::clip(dateInWords), 59)})
        .set("LOC:NOMBREFUN", settings.nombrefun)
        .set("LOC:CARGOFUN", settings.cargofun)
        .set("GLO:OBSERVACION", ctx.glo.observacion)
        .set("GLO:USUARIO", ctx.glo.usuario)
        .set("DLC:FINI", ctx.glo.fch_ini)
        .set("DLC:FFIN", ctx.glo.fch_fnl);

    forEachEmployee(ctx.db(), selectionOf(ctx),
                    [&](const suite::Emp& emp, const std::vector<suite::Dle>& lines) {
                        // False ends the whole pass over the employees. It is asked once for each
                        // employee, before anything prints, so a stop does not leave a voucher
                        // half printed.
                        if (!feed.next()) return false;
                        feed.status(std::string{values::clip(emp.apellido)} + " " +
                                    std::string{values::clip(emp.nombre)});
                        // The result is not needed, as this layout has no groups to break; the
                        // call is made for what it does to the context, and so comes before the
                        // company name and logo are read. The employee's first line stands for all
                        // of them, and the check for an empty list protects front().
                        if (companyPerRow && !lines.empty()) breaks.forLine(lines.front());

                        // The delivery number is that of the employee's first printed line.
                        const suite::Dle* first = nullptr;
                        for (const auto& line : lines)
                            if (!deliveredBefore(original, line.estado)) {
                                first = &line;
                                break;
                            }
                        // When every line was delivered before, the number of the first line is
                        // used, so the heading still shows one. For example, with three lines of
                        // which only the first was delivered before, the loop above takes the
                        // second; with all three delivered, the first is taken here. The pointer
                        // stays null only for an employee without lines, and the number is then
                        // printed empty.
                        if (!first && !lines.empty()) first = &lines.front();

                        // Set once for both copies, since nothing in the loop below changes these
                        // fields.
                        run.set("GLO:EMPRESA", ctx.glo.empresa)
                            .set("BRF:LOGO", ctx.brf.logo)
                            .set("DLE:CNSDLC", first ? first->cnsdlc : std::string{})
                            .set("EMP:NOMBRE", emp.nombre)
                            .set("EMP:APELLIDO", emp.apellido)
                            .set("EMP:EMPLEADO", emp.empleado)
                            .set("EMP:F_INGRESO", emp.f_ingreso)
                            .set("EMP:OFICIO", emp.oficio)
                            .set("LOC:OFICIO", describe("Oficio", emp.oficio))
                            .set("EMP:DIVISION", emp.division)
                            .set("LOC:DIVISION", describe("Division", emp.division))
                            .set("EMP:DPTO", emp.dpto)
                            .set("LOC:DEPENDENCIA", describe("Depto", emp.dpto))
                            .set("EMP:SUBGRUPO", emp.subgrupo)
                            .set("LOC:SUBGRUPO", describe("Subgrupo", emp.subgrupo))
                            .set("EMP:CLASE", emp.clase)
                            .set("LOC:CLASE", describe("ClaseEmpleado", emp.clase_emp))
                            .set("EMP:UBICACION", emp.ubicacion)
                            .set("LOC:UBICACION", describe("Ubicacion", emp.ubicacion));

                        // True comes first, so the company's copy is on top. Both passes walk the
                        // same lines with the same test and so list the same elements.
                        for (bool companyCopy : {true, false}) {
                            run.print("encabezado");
                            run.print("empleado");
                            // Counts the lines that this copy prints and not the size of the list;
                            // the filling and the page break below depend on it. It starts again
                            // at zero for each copy.
                            int printed = 0;
                            for (const suite::Dle& line : lines) {
                                if (deliveredBefore(original, line.estado)) {
                                    if (fromDeliveryWindow) tellAlreadyDelivered(ctx);
                                    continue;
                                }
                                // Looked up only for lines that print. The same element also goes
                                // to the stock issue below.
                                const suite::Cdt& element = elements(line.clase_dota);
                                run.set("DLE:CLASE_DOTA", line.clase_dota)
                                    .set("CDT:DESCRIPCION", element.descripcion)
                                    .set("DLE:CNT_ETG", line.cnt_etg)
                                    .set("DLE:TLL_DTE", line.tll_dte);
                                run.print("linea");
                                ++printed;
                                // Tied to the company's copy alone; without that test the second
                                // pass would issue the same quantity again.
                                if (companyCopy && discharge) effects.discharge(line, element);
                                // Tied to the employee's copy for the same reason. Neither effect
                                // depends on the other: a run that issues no stock still marks its
                                // lines.
                                if (!companyCopy && marksDelivered(original, line.estado))
                                    effects.markDelivered(line);
                            }
                            // Fills the copy with blank rows according to the number of lines
                            // printed, before the signature block. A result of zero or less adds
                            // none.
                            for (int i = blankRowsAfter(printed); i > 0; --i) run.print("blanco");
                            run.print(signature);
                            run.print(companyCopy ? "marca_empresa" : "marca_empleado");
                            // The employee's copy always ends the page, so the next employee
                            // starts on a new one. The company's copy ends it only when it printed
                            // more than kLinesSharingAPage lines; at exactly that number both
                            // copies still share the page.
                            if (!companyCopy || printed > kLinesSharingAPage) run.newPage();
                        }
                        // Goes on to the next employee even when no element line was printed; such
                        // an employee still gets both copies, with heading, data and signature
                        // block.
                        return true;
                    });
}

}  // namespace qvdt::vouchers
