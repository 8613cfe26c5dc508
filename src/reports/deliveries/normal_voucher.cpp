/*
 * Builds the page layout of the normal voucher and feeds it one delivery line at a time. The two
 * halves meet only through field names: feedNormal sets a value under a name, and the layout's
 * bands and groups show or break on the same name. A row's fields therefore have to be set before
 * its detail band is printed. Lines that may not be shown or printed are dropped first, so they
 * reach neither the report, the text file nor the gathered effects.
 */
#include "reports/deliveries/normal_voucher.hpp"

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
constexpr const char* kTitle =
    "C O N S T A N C I A  R E C I B O  DE  E L E M E N T O S  DE  P R O T E C C I O N    y/o   "
    "D O T A C I O N";
}  // namespace

// Positions are in thousandths of an inch, so the paper of 8500 by 11000 is 8.5 by 11 inches. The
// column headings stand in the employee header and not in a page header, because they belong to
// each voucher.
report::Layout normalLayout(bool pageEachEmployee) {
    report::Layout layout;
    layout.title = "Comprobante de Entrega";
    layout.paper = report::Paper::user(8500, 11000);
    layout.area = {354, 979, 7781, 9844};
    layout.font = report::Font{"Tahoma", 8};

    Band employeeHeader{
        "",
        2521,
        {Value{"GLO:EMPRESA", 2875, 21, "@s100"}.bold(),
         Image{115, 42, 865, 521, "BRENAK.JPG"}.from("BRF:LOGO"), Text{kTitle, 1375, 229}.bold(),
         Text{"Sistema - Kestrova", 94, 563}, Text{"Ref - Wndt:Nom02866r", 94, 708},
         Value{"GLO:USUARIO", 94, 854, "@s12"},
         // "Señor" ends where the letter starts, so that a woman reads "Señora".
         Text{"Señor", 146, 1323}.withWidth(323).right(), Value{"LOC:LETRA", 469, 1323, "@s1"},
         Value{"LOC:NOMBREEMP", 583, 1323, "@s49"}.bold(), Text{"Centro de Costo :", 4219, 1323},
         Value{"DLE:CCOSTO", 6000, 1323, "@s20"}, Value{"LOC:COPIA", 6063, 1521, "@s9"}.bold(),
         Text{"Código:", 177, 1573}, Value{"DLE:EMPLEADO", 594, 1573, "@s20"},
         Text{"Hago constar que he recibido de ", 146, 1771}, Value{"LOC:EMPRESA", 1948, 1771, "@s48"},
         Text{"se relaciona a continuacion, para llevarlo puesto en el desempeño de mis labores.", 146, 2042},
         Text{"Elemento", 917, 2344}.bold(), Text{"Talla", 4010, 2344}.bold(),
         Text{"Cantidad", 4875, 2344}.bold()}};
    Band employeeFooter{
        "",
        917,
        {Text{"Recibí :", 333, 115}, Text{"______________________________", 1250, 115},
         Value{"LOC:NOMBREEMP", 1260, 271, "@s49"}, Text{"C.C. Nro :", 542, 427},
         Value{"DLE:EMPLEADO", 1271, 427, "@s12"}, Value{"LOC:STRCIUFECHA", 531, 604, "@s59"}}};
    // Set before the footer is handed to its group below. With false, the next employee's voucher
    // may follow on the same page.
    employeeFooter.pageBreakAfter(pageEachEmployee);

    // The employee group breaks on LOC:EMPLEADO, which holds the composed key from feedNormal and
    // not the plain code; the code that the reader sees is DLE:EMPLEADO.
    layout.groups = {
        report::Group{"ccosto", "DLE:CCOSTO"}.withHeader(Band{"", 52, {}}),
        report::Group{"empleado", "LOC:EMPLEADO"}.withHeader(employeeHeader).withFooter(employeeFooter),
    };
    layout.details = {
        Band{"detalle",
             219,
             {Value{"DLE:CLASE_DOTA", 917, 21, "@s12"}, Value{"CDT:DESCRIPCION", 1823, 21, "@s30"},
              Value{"DLE:TLL_DTE", 3802, 21, "@s12"}, Value{"DLE:CNT_ETG", 4729, 21, "@n-7"}}}};
    return layout;
}

void feedNormal(Context& ctx, report::Run& run, VoucherEffects& effects, const std::string& placeAndDate,
                const Feed& feed) {
    const bool original = isOriginal(ctx.glo.tiporecibo);
    const bool fromDeliveryWindow = ctx.glo.desde_entrega == 1;
    Elements elements{ctx.db()};
    GroupBreaks breaks{ctx};
    // Both conditions have to hold: a company index is named and the breaks are classified.
    // Otherwise breaks.forLine is not called and the voucher key has no group part.
    const bool companyPerRow = !values::clip(ctx.glo.trcindicecia).empty() && breaks.classified();

    run.set("LOC:COPIA", copyMark(ctx.glo.tiporecibo, "COPIA"));
    run.set("LOC:STRCIUFECHA", placeAndDate);
    run.set("GLO:USUARIO", ctx.glo.usuario);

    forEachLine(ctx.db(), selectionOf(ctx), [&](const EmployeeLine& row) {
        // Returning false ends the whole pass, while true goes on to the next line. The feed is
        // asked before any test, so skipped lines pass through it too.
        if (!feed.next()) return false;
        const suite::Dle& line = row.line;
        const suite::Emp& employee = row.employee;

        // The visibility check below gets only the context, so the row's employee has to be placed
        // there first; otherwise it would judge by the previous row's employee.
        ctx.brf.selfsv = suite::SelfService{employee.empleado};
        LineFacts facts;
        facts.visible = qvlq::o_verselfsv(ctx, 0, 0);
        facts.employeeRetired = !values::clip(employee.estado).empty();
        facts.includeRetired = ctx.glo.retirados != 0;
        facts.retirementDate = !line.fch_ret.isNull();
        facts.original = original;
        facts.state = line.estado;
        LineFate fate = normalLineFate(facts);
        // The message goes out only when the voucher was opened from the delivery window. The line
        // is skipped either way by the next test.
        if (fate == LineFate::AlreadyDelivered && fromDeliveryWindow) tellAlreadyDelivered(ctx);
        if (fate != LineFate::Print) return true;

        const suite::Cdt& element = elements(line.clase_dota);
        // The separator keeps different pairs of codes apart: cost centre 10 with employee 15 and
        // cost centre 101 with employee 5 would both read 1015 without it, and two vouchers would
        // run together.
        std::string voucherKey = line.ccosto + '\x1f' + line.empleado;
        if (companyPerRow) voucherKey = breaks.forLine(line).groupKey + '\x1f' + voucherKey;
        feed.status(line.empleado);
        // Read from the context for each row, after breaks.forLine, so that a company placed there
        // by that call shows on this row's voucher.
        run.set("GLO:EMPRESA", ctx.glo.empresa).set("BRF:LOGO", ctx.brf.logo);
        run.set("LOC:LETRA", salutationEnding(line.sexo))
            .set("LOC:NOMBREEMP", employeeName(employee.nombre, employee.apellido))
            .set("LOC:EMPRESA", companyStatement(ctx.glo.empresa))
            .set("LOC:EMPLEADO", voucherKey)
            .set("DLE:CCOSTO", line.ccosto)
            .set("DLE:EMPLEADO", line.empleado)
            .set("DLE:CLASE_DOTA", line.clase_dota)
            .set("CDT:DESCRIPCION", element.descripcion)
            .set("DLE:TLL_DTE", line.tll_dte)
            .set("DLE:CNT_ETG", line.cnt_etg);
        // Every field of the row is set by now, including the key that opens a new voucher.
        run.print("detalle");
        feed.textLine(report::TextLine{}
                          .text(line.apellido)
                          .text(line.clase_dota)
                          .text(element.descripcion)
                          .text(line.tll_dte)
                          .number(line.cnt_etg));
        // Reached only for a line that was printed. The change is gathered in effects and is not
        // written here.
        if (marksDelivered(original, line.estado)) effects.markDelivered(line);
        return true;
    });
}

}  // namespace qvdt::vouchers
