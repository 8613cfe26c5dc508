// Writes a picture of every window of the module on the demo data into a folder:
//     screenshots DIR
// Each window is opened as a user would, from the menu or as its procedure, and captured. Each
// report whose preview is pictured is also written as a PDF beside its picture, every page.

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "assignments/definitions/assignment_by_structure.hpp"
#include "assignments/definitions/assignment_form_choice.hpp"
#include "assignments/definitions/definition_by_structure.hpp"
#include "assignments/definitions/element_marking.hpp"
#include "assignments/queries/assignments_by_element.hpp"
#include "assignments/queries/delivery_history.hpp"
#include "assignments/queries/elements_by_structure.hpp"
#include "assignments/queries/stock_by_element.hpp"
#include "assignments/reports/catalogue_listing.hpp"
#include "assignments/reports/element_stock.hpp"
#include "assignments/reports/technical_sheet.hpp"
#include "common/classification/definitions_window.hpp"
#include "common/classification/window.hpp"
#include "common/context.hpp"
#include "common/run_log.hpp"
#include "deliveries/by_element/choice.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/by_hand/assignment_lookup.hpp"
#include "deliveries/by_hand/control_browse.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "deliveries/closing/closing.hpp"
#include "deliveries/closing/control_totals.hpp"
#include "deliveries/generation/controls.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "deliveries/generation/lines.hpp"
#include "deliveries/queries/control_details.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "reports/assignments/definition_windows.hpp"
#include "reports/assignments/needs_by_size.hpp"
#include "reports/deliveries/report_windows.hpp"
#include "reports/deliveries/voucher_window.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/driver.hpp"
#include "runtime/values/clock.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/demo/demo.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace {

// One picture and the way to reach it. The main loop starts the procedure under its key, lets the
// windows settle, plays the user's steps and captures what is then on screen. A shot that sends a
// report is kept and played a second time for its PDF.
struct Shot {
    std::string file;  // the picture's name
    std::string key;   // the procedure key
    std::function<void(qvdt::Context&)> procedure;
    // Empty when the window is pictured just as it opens. A shot that reaches showReport does so
    // from here, which is why the second round can call this without checking it.
    std::function<void(ui::Driver&)> before;  // what the user does before the picture
};

// A sibling window, opened by its exported name as the module opens it.
std::function<void(qvdt::Context&)> sibling(std::string name) {
    // The name is moved into the closure because the call happens later, when the main loop starts
    // the procedure, after this function's parameter is gone.
    return [name = std::move(name)](qvdt::Context& ctx) {
        suite::installSiblings();
        suite::callSibling(ctx, name);
    };
}

// An options window of the element reports opened on the whole catalogue.
std::function<void(qvdt::Context&)> withRange(void (*window)(qvdt::Context&)) {
    // The table of shots is built before there is a context to write to, so the range is set
    // inside the closure, just before the window opens. In character order a code such as BOTAS
    // falls between "0" and "ZZZZ".
    return [window](qvdt::Context& ctx) {
        ctx.glo.clase_dota_d = "0";
        ctx.glo.clase_dota_h = "ZZZZ";
        window(ctx);
    };
}

// The delivery by employee as the choice of delivery form opens it, with today's delivery date.
void byEmployee(qvdt::Context& ctx) {
    // Set before the window opens, since the window receives nothing but the context.
    ctx.glo.fch_etg = values::Clock::today();
    qvdt::SlcEntEmp(ctx);
}

// The delivery windows by element, over the demo's current four-month period and every element.
std::function<void(qvdt::Context&)> byElement(void (*window)(qvdt::Context&)) {
    return [window](qvdt::Context& ctx) {
        // The period is worked out from the clock, so the dates in the pictures follow the day of
        // the run.
        auto period = suite::demoPeriodOf(values::Clock::today());
        ctx.glo.fch_ini = period.start;
        ctx.glo.fch_fnl = period.end;
        // The delivery date is the last day of the period, unlike byEmployee, which takes today.
        ctx.glo.fch_etg = ctx.glo.fch_fnl;
        ctx.glo.dte_d = "BLUSA";
        ctx.glo.dte_h = "TAPABOCAS";
        ctx.glo.claestru = "0";
        // deliveryOptions fills this same queue with the company's levels; here the window gets it
        // empty.
        ctx.glo.qcl.clear();
        window(ctx);
    };
}

// The same, once the period's controls are made.
std::function<void(qvdt::Context&)> withControls(std::function<void(qvdt::Context&)> window) {
    return [window = std::move(window)](qvdt::Context& ctx) {
        // Called with a window that does nothing, byElement only leaves its dates and element
        // range in the globals. The query below needs fch_ini from it.
        byElement([](qvdt::Context&) {})(ctx);
        // The shots share one database and several of them come through here, so controls are made
        // only if none starts on the period's first day. The first such shot may create them; the
        // later ones find them.
        if (!db::first<suite::Dlc>(ctx.db(), db::Sql{" WHERE FINI = "} << ctx.glo.fch_ini))
            qvdt::generation::createControls(ctx, {});
        window(ctx);
    };
}

// The voucher window on the latest delivery period of the demo, for the first employee with lines.
void vouchersOfTheLatestPeriod(qvdt::Context& ctx) {
    // Sorted by start date downwards, so the first row is the latest period. With no control at
    // all the three dates keep the values they had.
    if (auto row = ctx.db().firstRow(db::Sql{"SELECT FINI, FFIN, FCH_ETG FROM DLC ORDER BY FINI DESC"})) {
        ctx.glo.fch_ini = db::asDate((*row)[0]);
        ctx.glo.fch_fnl = db::asDate((*row)[1]);
        ctx.glo.fch_etg = db::asDate((*row)[2]);
    }
    // The lowest employee code among all the delivery lines, whatever their period. It goes into
    // both ends of the range, so the vouchers are asked for one employee.
    if (auto row = ctx.db().firstRow(db::Sql{"SELECT MIN(EMPLEADO) FROM DLE"})) {
        ctx.glo.e_d = db::asText((*row)[0]);
        ctx.glo.e_h = db::asText((*row)[0]);
    }
    ctx.glo.tiporecibo = "Copia";
    // The company's name is copied from the first company by code; without a company row the
    // global is left as it was.
    if (auto epr = db::first<suite::Epr>(ctx.db(), db::Sql{" ORDER BY COMPANIA"}))
        ctx.glo.empresa = epr->nombre;
    ctx.glo.observacion = "Dotación del segundo periodo del año";
    qvdt::Nom02866(ctx);
}

// An options window of the delivery reports with the ranges an earlier run left, and the levels
// of the company that the delivery reports menu builds.
std::function<void(qvdt::Context&)> deliveryOptions(void (*window)(qvdt::Context&)) {
    return [window](qvdt::Context& ctx) {
        // Builds the queue of company levels before the window opens. The ranges below are wide
        // open: as text, a code such as 1010 lies between "001" and "999", because "1" sorts after
        // "0" and before "9".
        qvlq::o_crearqcl(ctx, "EMP");
        ctx.glo.cco_ini = "001";
        ctx.glo.cco_fnl = "999";
        ctx.glo.ofi_ini = "0";
        ctx.glo.ofi_fnl = "ZZZ";
        ctx.glo.e_d = "0";
        ctx.glo.e_h = "ZZZZ";
        ctx.glo.dte_d = "0";
        ctx.glo.dte_h = "ZZZZ";
        window(ctx);
    };
}

// The demo's delivery control, opened again as the closing window would, in the DLC buffer, with
// its period and the element range as the delivery manager leaves them.
void openControlPeriod(qvdt::Context& ctx) {
    // Takes the control with the lowest number. If there is none, the function returns with the
    // buffer and the globals untouched, and the caller still opens its window.
    auto control = db::first<suite::Dlc>(ctx.db(), db::Sql{" ORDER BY CNSDLC"});
    if (!control) return;
    {
        // The block ends the transaction, so the reopening is committed before the record is read
        // again and before a window opens on it.
        db::Transaction tx{ctx.db()};
        qvdt::reopenControl(ctx.db(), control->cnsdlc);
        tx.commit();
    }
    // Read afresh because `control` was loaded before the reopening and still holds the old state.
    // The period below can come from the old copy, as it only serves as the date range.
    ctx.buffer<suite::Dlc>() = *db::fetch<suite::Dlc>(ctx.db(), {control->cnsdlc});
    ctx.glo.fch_ini = control->fini;
    ctx.glo.fch_fnl = control->ffin;
    ctx.glo.dte_d = std::string{};
    ctx.glo.dte_h = "ZZZZZZZZZZZZ";
}

// An options window of the delivery reports over the current period's deliveries, whose lines
// are generated first when the demo has none yet.
std::function<void(qvdt::Context&)> deliveriesOfThePeriod(void (*window)(qvdt::Context&)) {
    // The wrappers nest, and their order matters. withControls sets the period and makes its
    // controls, this closure adds the lines if needed, and deliveryOptions comes last, replacing
    // byElement's element range of BLUSA to TAPABOCAS with "0" to "ZZZZ". The dates of the period
    // stay as byElement set them.
    return withControls([window](qvdt::Context& ctx) {
        const db::Sql ofPeriod = db::Sql{" WHERE FINI = "} << ctx.glo.fch_ini;
        // A single line in any control of the period is enough to skip the generation, so later
        // shots do not generate again over the lines of an earlier one.
        if (!db::first<suite::Dle>(ctx.db(),
                                   db::Sql{" WHERE CNSDLC IN (SELECT CNSDLC FROM DLC"} << ofPeriod << ")")) {
            std::vector<std::string> controls;
            // Gathers the number of each control that starts with the period, so the generation
            // covers them all and not just the first.
            for (const auto& c : db::select<suite::Dlc>(ctx.db(), ofPeriod)) controls.push_back(c.cnsdlc);
            qvdt::generation::generateLines(ctx, controls, qvdt::generation::readGenerationSettings(ctx));
        }
        deliveryOptions(window)(ctx);
    });
}

// The options window of the reports by administrative structure, over every element.
void structureReports(qvdt::Context& ctx) {
    // The same open range that withRange sets, written here as a plain function so that it can be
    // handed to deliveriesOfThePeriod as its window.
    ctx.glo.clase_dota_d = "0";
    ctx.glo.clase_dota_h = "ZZZZ";
    qvdt::WinRptDleDrs(ctx);
}

// Where the run sends the reports: to their previews for the pictures, or, in the second round,
// to a PDF named after the shot's picture (set while that shot runs), for reading their pages.
std::string gReportPdf;
// Whether the shot under way sent a report: the second round runs those shots again.
bool gReported = false;

// "Aceptar" in "Salida del Informe": the report titled `preview` is shown, or written to its PDF.
void showReport(ui::Driver& app, const std::string& preview) {
    // Tells the main loop that this shot has a report to write as a PDF. It is set in both rounds,
    // but only the first one reads it.
    gReported = true;
    // Narrows the driver to the output window, so that "Aceptar" means the button there and not
    // one in the options window behind it. Each branch widens it again with an empty name.
    app.within("Salida del Informe");
    // An empty name means the first round: the report goes to its preview, which stays open for
    // the picture.
    if (gReportPdf.empty()) {
        app.press("Aceptar");
        app.within("").expectWindow(preview);
        return;
    }
    // Second round: the name is given without an extension, which the report adds itself. No
    // preview is expected, so `preview` is not used on this path.
    app.press("Disco (PDF)").type("?BRF:TMPFILE", gReportPdf).press("Aceptar");
    // The message that the file was saved has to be answered before the driver goes on to close
    // the windows.
    app.within("").expectMessage("El informe se guardó en el archivo").answer("Aceptar");
}

// "Informe" of a delivery report's options window, to the preview titled `preview`.
std::function<void(ui::Driver&)> previewOf(const char* preview, const char* kind = nullptr,
                                           bool classified = false) {
    // Copies the two pointers, not their text. That holds because the callers pass string
    // literals, which last as long as the program.
    return [=](ui::Driver& app) {
        // Without a kind, the window keeps the type of report it opened with.
        if (kind) app.pick("?GLO:TIP_INF", kind);
        app.press("Informe");
        // For the classified reports this window comes up between "Informe" and the output window.
        // It is cancelled, so the report goes on without a classification being chosen.
        if (classified) app.within("Clasificacion para Recibos de Dotacion").press("Cancelar");
        showReport(app, preview);
    };
}

// Builds the table of shots; nothing opens until the main loop walks it. The order counts, because
// the shots share one database: controls, lines or a reopened control left by one are there for
// those after it, and again in the PDF round. A new shot should make the data it needs, as
// withControls does, and not lean on its neighbours.
std::vector<Shot> shots() {
    return {
        {"menu.png", "Qvdtm:TreeApp", qvdt::shell::TreeApp,
         [](ui::Driver& app) { app.press("Expandir Todo").select("?LIST1", 6); }},
        {"comprobantes_entrega.png", "nom02866", vouchersOfTheLatestPeriod, {}},
        {"vista_previa_comprobante.png", "nom02866", vouchersOfTheLatestPeriod,
         [](ui::Driver& app) {
             // The button opens a menu instead of the report, so the format is chosen there first.
             // The classification window that follows is continued here, not cancelled as in
             // previewOf.
             app.pick("?GLO:TIPORECIBO", "Copia").press("Informe").choosePopup("Personalizado");
             app.within("Clasificacion para Recibos de Dotacion").press("?ContinuarInforme");
             if (!app.within("").messageText().empty()) app.answer("Aceptar");  // no level classifies
             showReport(app, "Comprobante de Entrega Personalizado");
         }},
        {"elementos_por_estructura.png", "Qvdt:SlcDrsCdt", qvdt::SlcDrsCdt,
         [](ui::Driver& app) { app.select("?Browse:1", 3); }},
        {"dotacion_por_elemento.png", "Qvdt:SlcDTE", qvdt::SlcDte,
         [](ui::Driver& app) { app.select("?Browse:1", 4); }},
        {"historia_entregas.png", "Qvdt:SlcEMPDTE", qvdt::SlcEmpDte,
         [](ui::Driver& app) { app.select("?Browse:1", 7).lettersIn("?Browse:2", "CAM"); }},
        {"elementos.png", "QVCO9:BRWCDT", sibling("QVCO9:BRWCDT"),
         [](ui::Driver& app) { app.select("?Browse", 2); }},
        {"elemento_cambiar.png", "QVCO9:BRWCDT", sibling("QVCO9:BRWCDT"),
         [](ui::Driver& app) { app.select("?Browse", 2).press("Cambiar"); }},
        {"empleado_cambiar.png", "QVCO5:BRWEMP", sibling("QVCO5:BRWEMP"),
         [](ui::Driver& app) { app.select("?Browse", 1).press("Cambiar"); }},
        {"asignacion_agregar.png", "QVCO9:BRWDTE", sibling("QVCO9:BRWDTE"),
         [](ui::Driver& app) { app.press("Agregar"); }},
        {"seleccionar_bodega.png", "HUNO1:WINSLCBDG", sibling("HUNO1:WINSLCBDG"), {}},
        {"forma_definir_asignacion.png", "Qvdt:SlcForDef", qvdt::SlcForDef,
         [](ui::Driver& app) {
             app.pick("?LOC:FORMADEF", "Estructura Definida").type("?GLO:CODIGO_ESTRUC", "SOL");
         }},
        {"definicion_por_estructura.png", "Qvdt:BrwDefPorEstru",
         [](qvdt::Context& ctx) {
             // The structure goes in through the record buffer and the globals, because the
             // procedure takes only the context. Clearing the code keeps one set earlier from
             // being carried into the window.
             ctx.buffer<suite::Trc>() = suite::Trc{"01", "Oficio"};
             ctx.glo.codigo_estruc.clear();
             qvdt::BrwDefPorEstru(ctx);
         },
         [](ui::Driver& app) { app.select("?Browse:1", 9).select("?Browse:2", 1); }},
        {"definicion_por_estructura_empleados.png", "Qvdt:BrwDefPorEstru",
         [](qvdt::Context& ctx) {
             ctx.buffer<suite::Trc>() = suite::Trc{"01", "Oficio"};
             ctx.glo.codigo_estruc.clear();
             qvdt::BrwDefPorEstru(ctx);
         },
         [](ui::Driver& app) { app.select("?Browse:1", 9).select("?Browse:2", 1).press("Por Empleados"); }},
        {"asignacion_por_estructura.png",
         "Qvdt:WinAsiDRS",
         [](qvdt::Context& ctx) {
             qvdt::WinAsiDrs(ctx, "Oficio", "SOL", "Soldador", "JEAN", "Pantalón jean");
         },
         {}},
        {"marcar_elementos.png", "Qvdt:TagCDT",
         [](qvdt::Context& ctx) {
             ctx.glo.indice = "Oficio";
             ctx.glo.codigo_estruc = "SUP";
             qvdt::TagCdt(ctx);
         },
         [](ui::Driver& app) {
             app.activate("?Browse:1", 1).activate("?Browse:1", 3).press("?LOC:MATRICULADTE");
         }},
        {"transferencia_siesa.png", "Qvdt:ExpDleSiesa", qvdt::ExpDleSiesa, {}},
        {"entregas_por_periodo.png", "Wvdt:SlcDLC", qvdt::SlcDlc, {}},
        {"detalles_de_entregas.png",
         "Qvdt:SlcDLE",
         [](qvdt::Context& ctx) {
             // Without any control, the window opens on an empty number, so the missing record is
             // not dereferenced.
             auto control = db::first<suite::Dlc>(ctx.db(), db::Sql{" ORDER BY CNSDLC"});
             qvdt::SlcDle(ctx, control ? control->cnsdlc : std::string{});
         },
         {}},
        {"listado_elementos.png", "Wndt:WinRptCdt", withRange(qvdt::WinRptCdt), {}},
        {"salida_informe.png", "Wndt:WinRptCdt", withRange(qvdt::WinRptCdt),
         [](ui::Driver& app) { app.press("Imprimir").expectWindow("Salida del Informe"); }},
        {"vista_previa_listado.png", "Wndt:WinRptCdt", withRange(qvdt::WinRptCdt),
         [](ui::Driver& app) {
             app.press("Imprimir");
             showReport(app, "Informe de Elementos");
         }},
        {"ficha_tecnica.png", "Qvdt:WndFichaCDT", qvdt::WndFichaCdt,
         [](ui::Driver& app) { app.type("?GLO:CLASE_DOTA_D", "BOTAS").activate("?List", 0); }},
        {"vista_previa_ficha.png", "Qvdt:WndFichaCDT", qvdt::WndFichaCdt,
         [](ui::Driver& app) {
             app.type("?GLO:CLASE_DOTA_D", "BOTAS").press("Todos");
             showReport(app, "Ficha Técnica");
         }},
        {"exportar_informe.png", "Qvdt:WinRptExisCdt", withRange(qvdt::WinRptExisCdt),
         [](ui::Driver& app) {
             // Accepts the output window directly and not through showReport, so gReported stays
             // false and this shot gets no PDF. The same report has its PDF from
             // vista_previa_existencias.png.
             app.press("Imprimir").within("Salida del Informe").press("Aceptar");
             app.within("").expectWindow("Informe de Existencias").press("Exportacion");
             app.expectWindow("Exportar Informe");
         }},
        {"existencias_por_elemento.png", "Qvdt:SlcExisCDT", qvdt::SlcExisCdt, {}},
        {"informe_existencias.png", "Qvdt:WinRptExisCdt", withRange(qvdt::WinRptExisCdt), {}},
        {"vista_previa_existencias.png", "Qvdt:WinRptExisCdt", withRange(qvdt::WinRptExisCdt),
         [](ui::Driver& app) {
             app.press("Imprimir");
             showReport(app, "Informe de Existencias");
         }},
        {"forma_entrega.png", "Wndt:WinSlcForEtg", qvdt::WinSlcForEtg,
         [](ui::Driver& app) { app.pick("?LOC:FORMAETG", "Por Elemento"); }},
        {"entrega_elementos.png", "Wvdt:MnjDteRls", byElement(qvdt::MnjDteRls),
         [](ui::Driver& app) {
             app.press("?Button13").within("Calendario de Entregas");
             // Integer division turns the month into its four-month period: January to April give
             // 0, May to August 1, September to December 2. In August, (8 - 1) / 4 is 1, so row 4
             // is selected.
             app.select("?Browse", 3 + static_cast<int>(values::Clock::today().month() - 1) / 4)
                 .press("Seleccionar");
             // Goes back from the calendar to the delivery window and lets it settle, so the
             // picture shows it after the choice.
             app.within("Entrega de Elementos").settle();
         }},
        {"control_entregas.png", "Qvdt:SlcTagDLC",
         withControls([](qvdt::Context& ctx) { qvdt::SlcTagDlc(ctx, {}); }),
         [](ui::Driver& app) {
             app.within("Control de Entregas de Elementos de Dotacion")
                 .select("?List", 2)
                 .activate("?List", 2);
         }},
        {"informe_generacion.png", "Qvdt:RptGenDLE", withControls([](qvdt::Context& ctx) {
             // A viewer that does nothing takes the place of the log's own, so showing the log
             // opens no window in front of the report.
             qvdt::RunLog::setViewer([](qvdt::Context&, const std::string&) {});
             // Queues the number of each control of the period; RptGenDle takes only the context,
             // so they must be in the globals before it runs.
             for (const auto& c :
                  db::select<suite::Dlc>(ctx.db(), db::Sql{" WHERE FINI = "} << ctx.glo.fch_ini))
                 ctx.glo.qtx.push_back(c.cnsdlc);
             qvdt::RptGenDle(ctx);
         }),
         [](ui::Driver& app) { showReport(app, "Generacion de Entregas"); }},
        {"clasificacion_entrega.png", "Qvdt:WinClaDLE", qvdt::WinClaDle, {}},
        {"asignar_clasificacion.png", "Qvdt:WinClaDLE", qvdt::WinClaDle,
         [](ui::Driver& app) {
             app.select("?List", 0).press("?IndicarClasificacion").expectWindow("Asignar Clasificación");
         }},
        {"clasificacion_asignaciones.png", "wndt:WinDteCla", qvdt::WinDteCla,
         [](ui::Driver& app) { app.press("?GLO:POR_EMPLEADO"); }},
        {"clasificacion_recibos.png", "Qvdt:WinClaDLEComp", qvdt::WinClaDleComp, {}},
        {"informe_definicion_entregas.png", "wndt:WinRptDleDrs", qvdt::WinRptDleDrs, {}},
        {"vista_previa_reglas_estructura.png", "wndt:WinRptDleDrs", withRange(qvdt::WinRptDleDrs),
         [](ui::Driver& app) {
             app.pick("?LOC:TIPOESTRUC", "De Elementos").pick("?LOC:TIPO", "De Elementos");
             app.type("?glo:desde", "ALM").type("?glo:hasta", "SUP").press("?Button6");
             showReport(app, "Elementos de Protección     y/o     Dotación");
         }},
        {"informes_definicion.png", "Wvdt:WinInfDot", qvdt::WinInfDot, {}},
        {"informes_definicion_elemento.png", "Wndt:WinInfGen", withRange(qvdt::WinInfGen), {}},
        {"entrega_por_empleado.png", "Qvdt:SlcEntEMP", byEmployee,
         [](ui::Driver& d) { d.type("?GLO:FCH_FNL", "31.12.2026"); }},
        {"registro_entrega_por_empleado.png", "Qvdt:SlcEntEMP", byEmployee,
         [](ui::Driver& d) {
             // The form is pictured while still being filled in: the element is typed, but nothing
             // here accepts the line.
             d.type("?GLO:FCH_FNL", "31.12.2026").press("Insertar").type("?DLE:CLASE_DOTA", "CAMISA");
         }},
        {"informes_de_entregas.png", "Qvdt:WinRPtDLE", qvdt::WinRptDle, {}},
        {"informes_centro_de_costo.png", "nom02863", deliveryOptions(qvdt::Nom02863), {}},
        {"informes_oficio.png", "nom02864", deliveryOptions(qvdt::Nom02864), {}},
        {"informes_retirados.png", "nom02865", deliveryOptions(qvdt::Nom02865), {}},
        {"informes_por_empleado.png", "Qvdt:WinRptEntregaEmp", deliveryOptions(qvdt::WinRptEntregaEmp), {}},
        {"informes_clasificado.png", "Qvdt:WinRptDLCCla", deliveryOptions(qvdt::WinRptDlcCla), {}},
        {"movimiento_de_elementos.png",
         "Wvdt:BrwDLC",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             qvdt::BrwDlc(ctx);
         },
         {}},
        {"registro_historia_entregas.png",
         "Wvdt:FrmDLC",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             // The form is opened without its browse, so the request that a browse would pass is
             // set by hand. It goes with the record that openControlPeriod left in the buffer.
             ctx.globalRequest = suite::ChangeRecord;
             qvdt::FrmDlc(ctx);
         },
         {}},
        {"registro_movimiento_elementos.png",
         "Wvdt:FrmDLE",
         [](qvdt::Context& ctx) {
             // Must come first: the query below takes the control's number from the buffer that
             // this call fills.
             openControlPeriod(ctx);
             auto line = db::first<suite::Dle>(ctx.db(), db::Sql{" WHERE CNSDLC = "}
                                                             << ctx.buffer<suite::Dlc>().cnsdlc
                                                             << " ORDER BY EMPLEADO");
             // The first line by employee code becomes the record to change. If the control has no
             // lines, the buffer is left as it is.
             if (line) ctx.buffer<suite::Dle>() = *line;
             ctx.globalRequest = suite::ChangeRecord;
             qvdt::FrmDle(ctx);
         },
         {}},
        {"consulta_dotacion_por_empleado.png",
         "Wvdt:BrwDTE",
         [](qvdt::Context& ctx) {
             openControlPeriod(ctx);
             // Opens the browse as a lookup, the way a form calls it to choose a record, and not
             // for maintenance.
             ctx.globalRequest = suite::SelectRecord;
             qvdt::BrwDte(ctx);
         },
         {}},
        {"cierre_de_entregas.png", "Qvdt:TagDLCc", qvdt::TagDlcc,
         [](ui::Driver& app) { app.activate("?List", 1).activate("?List", 2); }},
        {"vista_previa_clasificado.png", "wndt:WinDteCla", qvdt::WinDteCla,
         [](ui::Driver& app) {
             // The options stand as the last visit left them.
             for (const char* option : {"?GLO:POR_EMPLEADO", "?GLO:CTL_ENT"})
                 if (!app.checked(option)) app.press(option);
             app.press("?ContinuarInforme");
             // The report is continued without a classification, so this notice comes before the
             // output window and must be answered first.
             app.expectMessage("No Indico Clasificacion").answer("Aceptar");
             showReport(app, "Elementos Correspondientes Por Empleado");
         }},
        {"vista_previa_necesidades.png", "Wndt:RptDteResumido", withRange(qvdt::RptDteResumido),
         [](ui::Driver& app) { showReport(app, "Necesidades Dotacion"); }},
        {"vista_previa_entregas_centro_de_costo.png", "nom02863", deliveriesOfThePeriod(qvdt::Nom02863),
         previewOf("Entregas por Centro de Costo")},
        {"vista_previa_dotacion_centro_de_costo.png", "nom02863", deliveriesOfThePeriod(qvdt::Nom02863),
         previewOf("Dotacion por Centro de Costo", "Resumido")},
        {"vista_previa_entregas_oficio.png", "nom02864", deliveriesOfThePeriod(qvdt::Nom02864),
         previewOf("Elemento por Oficio Centro de Costo")},
        {"vista_previa_entregas_empleado.png", "Qvdt:WinRptEntregaEmp",
         deliveriesOfThePeriod(qvdt::WinRptEntregaEmp), previewOf("Entregas Por Empleado")},
        {"vista_previa_entregas_clasificado.png", "Qvdt:WinRptDLCCla",
         deliveriesOfThePeriod(qvdt::WinRptDlcCla), previewOf("Entregas por Clasificado", nullptr, true)},
        {"vista_previa_entregas_estructura_empleados.png", "wndt:WinRptDleDrs",
         deliveriesOfThePeriod(structureReports),
         [](ui::Driver& app) {
             app.pick("?LOC:TIPOESTRUC", "De Empleados").pick("?GLO:CLASIF_DTE", "Ccosto");
             // The limits are codes of the structure picked just above, so they are typed after
             // it.
             app.type("?glo:desde", "1010").type("?glo:hasta", "4010").press("?Button6");
             showReport(app, "Entregas de Elementos");
         }},
        {"vista_previa_dotacion_clasificado.png", "Qvdt:WinRptDLCCla",
         deliveriesOfThePeriod(qvdt::WinRptDlcCla), previewOf("Dotacion Clasificado", "Resumido", true)},
    };
}

}  // namespace

// Fills a demo database in a temporary folder, then plays the shots twice: once for the pictures
// and once for the PDFs of those that sent a report. Returns 2 when the folder argument is
// missing, 1 if any shot failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Uso: screenshots CARPETA\n";
        return 2;
    }
    std::filesystem::path folder{argv[1]};
    std::filesystem::create_directories(folder);
    // The process id in the name keeps two runs at the same time from sharing a database.
    auto work = std::filesystem::temp_directory_path() / ("dotacion_screenshots_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::string database = (work / "demo.db").string();
    {
        // The block closes this connection once the demo is filled, before the procedures open the
        // database through the process.
        auto connection = suite::openDatabase(database, "demo");
        suite::fillDemo(*connection, suite::DemoSize{});
    }
    qvdt::Glo glo;
    suite::Brf brf;
    glo.usuario = brf.usuario = "demo";
    glo.ciausr = glo.compania = brf.compania = "01";
    // The process needs its database and its user before the first procedure starts, since the
    // procedures take both from there.
    qvdt::Process::instance().setDatabase(database);
    qvdt::Process::instance().set(glo, brf);

    // The settings file lives in the work folder, so a run neither reads nor changes a user's own
    // settings and leaves none behind.
    ui::Application app{argc, argv, (work / "QVDT.INI").string()};
    ui::Driver driver;
    int failures = 0;
    // Holds copies, because the vector that shots() returns lasts only until the end of the first
    // loop.
    std::vector<Shot> reports;
    for (const Shot& shot : shots()) {
        // A shot that throws is reported and counted, and the run goes on, so one broken window
        // does not cost the remaining pictures.
        try {
            // Cleared for each shot; otherwise, after the first report, the shots that follow
            // would be repeated as PDFs too.
            gReported = false;
            qvdt::startProcedure(shot.key, shot.procedure);
            driver.settle();
            if (shot.before) shot.before(driver);
            // Taken before the windows are closed, with the screen just as the user's steps left
            // it.
            driver.capture((folder / shot.file).string());
            driver.closeEverything();
            std::cout << (folder / shot.file).string() << "\n";
            // Reached only if the picture was taken and the windows closed, so a shot that failed
            // is not tried again as a PDF.
            if (gReported) reports.push_back(shot);
        } catch (const std::exception& e) {
            std::cerr << shot.file << ": " << e.what() << "\n";
            ++failures;
        }
    }
    // Each report shown again, to a PDF beside its picture, so that its every page can be read.
    for (const Shot& shot : reports) {
        // Without an argument, replace_extension() removes the ending: vista_previa_listado.png
        // becomes vista_previa_listado. The report adds .pdf, and so does the line printed below.
        auto pdf = (folder / shot.file).replace_extension();
        try {
            // A name that is not empty is what switches showReport from the preview to the file.
            gReportPdf = pdf.string();
            qvdt::startProcedure(shot.key, shot.procedure);
            driver.settle();
            shot.before(driver);
            driver.closeEverything();
            std::cout << pdf.string() << ".pdf\n";
        } catch (const std::exception& e) {
            std::cerr << shot.file << " (PDF): " << e.what() << "\n";
            ++failures;
        }
    }
    // Removed only after both rounds, because the PDFs are made from the same database as the
    // pictures.
    std::filesystem::remove_all(work);
    return failures == 0 ? 0 : 1;
}
