#include "deliveries/generation/generation_report.hpp"

#include "common/run_log.hpp"
#include "common/security.hpp"
#include "runtime/report/preview.hpp"
#include "runtime/report/progress.hpp"
#include "runtime/report/run.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt {

namespace generation {

report::Layout resultLayout() {
    using namespace report;
    Layout layout;
    layout.title = "Generacion de Entregas";
    layout.paper = Paper::letter();
    layout.area = {354, 1729, 7896, 8781};
    layout.pageHeader = Band{
        "encabezado",
        1180,
        {Value{"GLO:EMPRESA", 0, 0, "@s60"},
         PageOfTotal{6400, 0},
         Text{"Sistema - Kestrova", 0, 170},
         Text{"Generacion de Entregas", 2800, 170},
         Text{"Detallado", 3400, 340},
         Text{"Del :", 2400, 510},
         Value{"GLO:FCH_INI", 2800, 510, "@d6."},
         Text{"Al ", 3800, 510},
         Value{"GLO:FCH_FNL", 4100, 510, "@d6."},
         Value{"FECHA", 6400, 170, "@d6."},
         Text{"Ref - Qvdt:RptGenDLE", 6400, 340},
         Value{"GLO:USUARIO", 6400, 510, "@s20"},
         Value{"HORA", 6400, 680, "@t4"},
         Text{"Empleado:", 0, 900},
         Text{"Elemento", 1300, 900},
         Text{"Descripcion", 2500, 900},
         Text{"Observaciones", 4400, 900},
         Text{"Salario", 6500, 900},
         Text{"Dias", 5800, 1040},
         Text{"Talla", 6250, 1040},
         Text{"Cantidad", 7100, 900},
         Text{"Entregar", 7100, 1040},
         Rule{0, 1170,
              7896}}}.at(354, 500);
    layout.groups.push_back(Group{"estructura", "LOC:ESTRUCTURA"}.withHeader(
        Band{"estructura",
             200,
             {Text{"Estructura :", 0, 0}, Value{"LOC:ESTRUCTURA", 900, 0, "@s61"},
              Value{"LOC:DESCRIPEST", 3400, 0, "@s100"}}}));
    layout.details.push_back(
        Band{"detalle",
             380,
             {Value{"LOC:CAMPO1", 0, 0, "@s20"}, Value{"LOC:DESCCAMPO1", 1300, 0, "@s30"},
              Value{"QDLC:F_ANTIGUEDAD", 3500, 0, "@d6."}, Value{"QDLC:OBSERVACION", 4400, 0, "@s40"},
              Value{"QDLC:SALARIO", 6500, 0, "@n12"}, Value{"LOC:CAMPO2", 0, 180, "@s20"},
              Value{"LOC:DESCCAMPO2", 1300, 180, "@s30"}, Value{"LOC:DIAS", 5800, 180, "@n5"},
              Value{"QDLC:TALLA", 6250, 180, "@s12"}, Value{"QDLC:CNT_ETG", 7200, 180, "@n-7.0"}}});
    return layout;
}

double runMinimumSalary(Context& ctx) {
    double minimum = qvlq::leeresso_p(ctx, std::to_string(ctx.glo.fch_etg.year()), "SALARIOS");
    if (minimum > 0) return minimum;
    ui::message(ctx.option(), "Tabla ESSO SAL_MIN_LEGA = 0  ", "Atencion");
    std::string fallback =
        qvlq::leervsv(ctx, "Qvdt:Salminimo", 1, "Salario Minimo para Dotacion", "Numerica", "");
    minimum = values::parseNumber(values::Picture{"@n-20.4"}, values::clip(fallback)).value_or(0);
    if (minimum <= 0)
        ui::message(
            ctx.option(),
            "Debe Indicar Salario Ninimo en VSY:SAL_MIN_LEGA o en la variable de Usuario Qvdt:Salminimo",
            "Atencion");
    return minimum;
}

}  // namespace generation

void RptGenDle(Context& ctx) {
    using namespace generation;
    SecuredWindow rights{ctx, "Qvdt:RptGenDLE", "Generacion de Entregas"};
    if (!rights) return;
    GenerationSettings settings = readGenerationSettings(ctx);
    settings.minimumSalary = runMinimumSalary(ctx);

    values::Picture d6{"@d6."};
    RunLog log{ctx, "Para El proceso qvdt:rptGenDLE " + values::format(d6, values::Clock::today())};
    GenerationResult result;
    {
        report::Progress progress{ctx.option(), "Generando Reporte...", 0};
        result = generateLines(ctx, ctx.glo.qtx, settings, [&](const std::string& employee) {
            progress.setText(employee);
            progress.step();
            return !progress.cancelled();
        });
    }
    if (result.written == 0) {
        log.line(" Para esa Generacion No se pudieron incluir Empleados ");
        log.line(" Debe Verificar el RRU y el INforme ");
        log.line(" Extraer y volver a Generar ");
    }

    sortResult(result.rows, settings.orderByElement);
    report::Run run{resultLayout()};
    values::Moment now = values::Clock::now();
    run.set("GLO:EMPRESA", ctx.glo.empresa)
        .set("GLO:USUARIO", ctx.glo.usuario)
        .set("GLO:FCH_INI", ctx.glo.fch_ini)
        .set("GLO:FCH_FNL", ctx.glo.fch_fnl)
        .set("FECHA", now.date)
        .set("HORA", now.time);
    for (const ResultRow& row : result.rows) {
        bool byElement = settings.orderByElement;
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
    }
    report::preview(ctx.option(), std::make_shared<const report::Document>(run.finish()),
                    {.title = "Generacion de Entregas", .settingsKey = "Qvdt:RptGenDLE", .exportRows = {}});
    ctx.glo.treg = 0;
    log.end();
    ctx.glo.qtx.clear();
}

}  // namespace qvdt
