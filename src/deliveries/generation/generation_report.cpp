/*
 * Runs the delivery generation as a report: it opens the output shell, reads the settings, settles
 * the minimum salary, has the lines generated, then feeds the result rows to the page layout and
 * to the export. The layout and printResult meet through field names such as LOC:CAMPO1, so a name
 * changed in one must change in the other. Printing starts after generateLines has returned, with
 * the controls finished or the run stopped, because the rows come out sorted across controls. The
 * list of controls is emptied after printing, and the shell is finished last.
 */
#include "deliveries/generation/generation_report.hpp"

#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "common/run_log.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt {

namespace generation {

namespace {

constexpr const char* kCancelledNote = "Generación cancelada";

// What the report tells the output shell: its key, title, page index line and export columns.
const ReportProfile& resultProfile() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The twelve export columns pair by position with the cells of exportCells; the first
    // DESCRIPCION is the structure's, the second the element's.
    static const ReportProfile profile{
        .key = "Qvdt:RptGenDLE",
        .title = "Generacion de Entregas",
        .geometry = "#REPORT,AT(354,1729,7896,8781),PAPER(PAPER:LETTER)#DETAIL,AT(,,,219)",
        .progressTitle = "Generando Reporte...",
        .exportTitle = "Report the VSY",
        .exportColumns = {{"ESTRUCTURA", "@s61"},
                          {"DESCRIPCION", "@s100"},
                          {"EMPLEADO", "@s20"},
                          {"NOMBRE", "@S40"},
                          {"SALARIO", "@N12"},
                          {"F_ANTIGUEDAD", "@d6."},
                          {"CLASE_DOTA", "@s12"},
                          {"DESCRIPCION", "@s60"},
                          {"DIAS", "@n5"},
                          {"TALLA", "@s12"},
                          {"CANTIDAD DE ENTREGA", "@n-7.0"},
                          {"OBSERVACION", "@s40"}},
        // The lines of the controls finished before a "Cancelar" stay written: the report shows them.
        .deliversCancelledRun = true,
    };
    return profile;
}

// The values of one result row as the report's export (and text file) takes them: structure,
// its description, employee, name, salary, seniority, element, its description, days, size,
// quantity and reason.
std::vector<report::ExportCell> exportCells(const ResultRow& row) {
    // A cell moved here lands under another column's heading and picture, since nothing but the
    // position ties the two lists. The day count is an integer in the row and goes out as a
    // double.
    return {row.estructura, row.descripest,  row.empleado,
            row.nombre,     row.salario,     row.f_antiguedad,
            row.clase_dota, row.descripcion, static_cast<double>(row.diasprd),
            row.talla,      row.cnt_etg,     row.observacion};
}

}  // namespace

report::Layout resultLayout() {
    using namespace report;
    const Font captions{"Arial", 8, true};
    Layout layout;
    layout.title = "Generacion de Entregas";
    layout.paper = Paper::letter();
    layout.area = {354, 1729, 7896, 8781};
    layout.pageHeader =
        commonHeader(
            "Generacion de Entregas", "Ref - Qvdt:RptGenDLE", 1240,
            {Text{"Detallado", 900, 660}.withWidth(5300).center().withFont(captions),
             Value{"LOC:NOTA", 0, 830, "@s30"}.withWidth(2500).withFont(captions), Text{"Del :", 2600, 830},
             Value{"GLO:FCH_INI", 3000, 830, "@d6."}, Text{"Al ", 4000, 830},
             Value{"GLO:FCH_FNL", 4300, 830, "@d6."}, Rule{0, 1010, 7896},
             Text{"Empleado:", 0, 1040}.withFont(captions), Text{"Elemento", 0, 1190}.withFont(captions),
             Text{"Descripcion", 1400, 1040}.withFont(captions),
             Text{"Observaciones", 4400, 1040}.withFont(captions),
             Text{"Salario", 6500, 1040}.withWidth(700).right().withFont(captions),
             Text{"Dias", 5500, 1190}.withWidth(400).right().withFont(captions),
             Text{"Talla", 6050, 1190}.withFont(captions),
             Text{"Cantidad", 7150, 1040}.withWidth(746).right().withFont(captions),
             Text{"Entregar", 7150, 1190}.withWidth(746).right().withFont(captions), Rule{0, 1340, 7896}})
            .at(354, 300);
    // The group depends on the rows of one structure arriving together. Both orders of comesBefore
    // sort by estructura first, which keeps that true whichever order the clerk chose.
    layout.groups.push_back(Group{"estructura", "LOC:ESTRUCTURA"}.withHeader(
        Band{"estructura",
             220,
             {Text{"Estructura :", 0, 20}.withFont(captions), Value{"LOC:ESTRUCTURA", 900, 20, "@s61"},
              Value{"LOC:DESCRIPEST", 3400, 20, "@s100"}}}));
    // Each row takes two text lines in one band of 380: the first at height 0, the second at 180.
    // LOC:CAMPO1 and LOC:CAMPO2 hold the employee and the element in either order, as printResult
    // fills them.
    layout.details.push_back(Band{
        "detalle",
        380,
        {Value{"LOC:CAMPO1", 0, 0, "@s20"}, Value{"LOC:DESCCAMPO1", 1400, 0, "@s30"},
         Value{"QDLC:F_ANTIGUEDAD", 3500, 0, "@d6."}, Value{"QDLC:OBSERVACION", 4400, 0, "@s40"},
         Value{"QDLC:SALARIO", 6500, 0, "@n12"}.withWidth(700), Value{"LOC:CAMPO2", 0, 180, "@s20"},
         Value{"LOC:DESCCAMPO2", 1400, 180, "@s30"}, Value{"LOC:DIAS", 5500, 180, "@n5"}.withWidth(400),
         Value{"QDLC:TALLA", 6050, 180, "@s12"}, Value{"QDLC:CNT_ETG", 7150, 180, "@n-7.0"}.withWidth(746)}});
    return layout;
}

void printResult(report::Run& run, const ResultRows& rows, bool byElement,
                 const std::function<void(const ResultRow&)>& each) {
    for (const ResultRow& row : rows) {
        // The values have to be set before the print call below, which writes the band with what
        // the run holds. With byElement, an element B1 given to employee 77 shows B1 on the first
        // line and 77 on the second; otherwise 77 comes first.
        run.set("LOC:ESTRUCTURA", row.estructura)
            .set("LOC:DESCRIPEST", row.descripest)
            .set("LOC:CAMPO1", byElement ? row.clase_dota : row.empleado)
            .set("LOC:DESCCAMPO1", byElement ? row.descripcion : row.nombre)
            .set("LOC:CAMPO2", byElement ? row.empleado : row.clase_dota)
            .set("LOC:DESCCAMPO2", byElement ? row.nombre : row.descripcion)
            .set("QDLC:F_ANTIGUEDAD", row.f_antiguedad)
            .set("QDLC:OBSERVACION", row.observacion)
            .set("QDLC:SALARIO", row.salario)
            .set("LOC:DIAS", row.diasprd)
            .set("QDLC:TALLA", row.talla)
            .set("QDLC:CNT_ETG", row.cnt_etg);
        run.print("detalle");
        // The callback is optional and runs once the row is printed; the report uses it to hand
        // the same row to the export.
        if (each) each(row);
    }
}

double runMinimumSalary(Context& ctx) {
    // A table of legal values that cannot be read is told, and reads as a year without a minimum
    // salary: the run takes the clerk's setting instead.
    double minimum = readOrStop(ctx, StopForm::Full, "ESSO", false, [&] {
        // The table is asked by the year of the delivery date, not of today: a delivery dated in
        // 2023 looks up "2023".
        return qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
    });
    if (minimum > 0) return minimum;
    ui::message(ctx.option(), "Tabla ESSO SAL_MIN_LEGA = 0  ", "Atencion");
    std::string fallback =
        qvlq::leervsv(ctx, "Qvdt:Salminimo", 1, "Salario Minimo para Dotacion", "Numerica", "");
    // A text that is no number becomes 0 here, and so gets the same message as a setting left at
    // zero.
    minimum = values::parseNumber(values::Picture{"@n-20.4"}, values::clip(fallback)).value_or(0);
    if (minimum <= 0)
        ui::message(
            ctx.option(),
            "Debe Indicar Salario Ninimo en VSY:SAL_MIN_LEGA o en la variable de Usuario Qvdt:Salminimo",
            "Atencion");
    // Can still be zero or less: the message informs the clerk, but the run goes on with this
    // value.
    return minimum;
}

}  // namespace generation

void RptGenDle(Context& ctx) {
    using namespace generation;
    // A shell that does not open ends the option here, before a setting is read or a control
    // touched, so GLO:QTX keeps its controls.
    ReportShell shell{ctx, resultProfile()};
    if (!shell) return;
    GenerationSettings settings = readGenerationSettings(ctx);
    settings.minimumSalary = runMinimumSalary(ctx);

    report::Run& run = shell.start(resultLayout());
    // LOC:NOTA starts empty. It is filled later only if the progress window was cancelled too,
    // because result.cancelled is also set when a failed statement stops the run.
    run.set("GLO:FCH_INI", ctx.glo.fch_ini)
        .set("GLO:FCH_FNL", ctx.glo.fch_fnl)
        .set("LOC:NOTA", std::string{});
    overLogoRow(ctx, [&] {
        // The log has to be open before generateLines is called: Generation takes
        // RunLog::current() once, in its constructor, and writes to that log until it ends.
        RunLog log{ctx, "Para El proceso qvdt:rptGenDLE " +
                            values::format(values::Picture{"@d6."}, values::Clock::today())};
        ctx.glo.treg = 0;
        // Called with each employee's code before that employee is decided. A false answer from
        // shell.next() asks for a stop, which takes effect after the control in hand.
        GenerationResult result = generateLines(ctx, ctx.glo.qtx, settings, [&](const std::string& employee) {
            shell.progress().setText(employee);
            return shell.next();
        });
        if (result.written == 0) {
            log.line(" Para esa Generacion No se pudieron incluir Empleados ");
            log.line(" Debe Verificar el RRU y el INforme ");
            log.line(" Extraer y volver a Generar ");
        }
        // Every page of a cancelled run says so: it holds only the controls finished before.
        if (result.cancelled && shell.progress().cancelled())
            run.set("LOC:NOTA", std::string{kCancelledNote});
        printResult(run, result.rows, settings.orderByElement,
                    [&](const ResultRow& row) { shell.row(exportCells(row)); });
        ctx.glo.treg = 0;
        log.end();
        // A cancelled run comes through here as well, so the controls it did not reach must be
        // chosen again.
        ctx.glo.qtx.clear();
    });
    shell.finish();
}

}  // namespace qvdt
