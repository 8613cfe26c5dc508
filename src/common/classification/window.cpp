/*
 * Runs the three classification windows as one function steered by a Variant record. The queue is
 * built from the company's kinds, shown as a list, edited one level at a time through the level
 * form, and finally turned into a filter and an order. The list rows are a copy of GLO:QCL, so
 * they are rebuilt after each edit. Depending on the variant, continuing closes the window as
 * completed or runs a report and keeps it open. Callers read the outcome from globalResponse and
 * the results from the shared glo values.
 */
#include "common/classification/window.hpp"

#include "common/classification/level_form.hpp"
#include "common/classification/levels.hpp"
#include "common/classification/queue.hpp"
#include "common/procedure_calls.hpp"
#include "common/security.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"

namespace qvdt {

namespace {

using namespace classification;

// What sets one classification window apart from the others.
struct Variant {
    const char* key;    // procedure key for rights and help
    const char* title;  // window title
    ColumnTable columns;
    CompanyPreset preset;
    Direction order;          // how the queue is sorted after an edit
    bool sortAfterBuild;      // sorted once more when built (highest first puts a preset level on top)
    bool oneLevelSetting;     // "Qvdt:MnjEstrucADM" = "S" lists only the level of "Qvdt:EstrucADM"
    bool employeeLevel;       // a last level "Empleado" on the employee code
    bool reportOptions;       // the options of the classified assignment reports; runs one and stays
    bool showColumn;          // the list shows each level's column
    bool closesFromDelivery;  // GLO:DESDE_ENTREGA = 1 closes at once, as completed; the order is
                              // also given to the external voucher library
};

// The table of differences.
const Variant kBeforeDelivery{.key = "Qvdt:WinClaDLE",
                              .title = "Clasificacion para Recibos de Dotacion",
                              .columns = kDeliveryColumns,
                              .preset = CompanyPreset::BySetting,
                              .order = Direction::Ascending,
                              .sortAfterBuild = false,
                              .oneLevelSetting = true,
                              .employeeLevel = false,
                              .reportOptions = false,
                              .showColumn = true,
                              .closesFromDelivery = false};
// With reportOptions on, continuing does not complete the window, and the order comes from
// assignmentOrder instead of classify. GLO:ORDEN_DLL is left alone, since closesFromDelivery is
// off.
const Variant kAssignmentReports{.key = "wndt:WinDteCla",
                                 .title = "Informes de Asignación de Elementos Clasificado",
                                 .columns = kEmployeeColumns,
                                 .preset = CompanyPreset::BySetting,
                                 .order = Direction::Ascending,
                                 .sortAfterBuild = false,
                                 .oneLevelSetting = false,
                                 .employeeLevel = true,
                                 .reportOptions = true,
                                 .showColumn = false,
                                 .closesFromDelivery = false};
// sortAfterBuild is needed with this direction because the build inserts levels in ascending
// priority; without it the list would open in the opposite order to the one it takes after an
// edit.
const Variant kDeliveryReports{.key = "Qvdt:WinClaDLEComp",
                               .title = "Clasificacion para Recibos de Dotacion",
                               .columns = kDeliveryColumns,
                               .preset = CompanyPreset::BySuiteValues,
                               .order = Direction::Descending,
                               .sortAfterBuild = true,
                               .oneLevelSetting = false,
                               .employeeLevel = false,
                               .reportOptions = false,
                               .showColumn = true,
                               .closesFromDelivery = true};

void buildQueue(Context& ctx, const Variant& v) {
    std::string onlyKind;
    // The second setting is read only when the first is exactly "S"; a lowercase "s" does not
    // count. If the second is blank, onlyKind stays blank and all the company's kinds are listed.
    if (v.oneLevelSetting &&
        values::clip(qvlq::leervsv(ctx, "Qvdt:MnjEstrucADM", 0,
                                   "Indica si maneja dotacion por Estructura Administrativa", "Alfanumerica",
                                   "S")) == "S")
        onlyKind = std::string{values::cutToCharacters(
            values::clip(qvlq::leervsv(ctx, "Qvdt:EstrucADM", 0, "Indica la Estructura Administrativa",
                                       "Alfanumerica", "")),
            20)};
    // This call empties the queue, so the employee level has to be added after it.
    buildFromCompanyKinds(ctx, v.columns, v.preset, onlyKind);
    // Added even when reading the kinds failed and left the queue empty. It goes through the same
    // preset, which applies if GLO:TRCINDICECIA names the employee level.
    if (v.employeeLevel) {
        suite::QclEntry employee = plainLevel("Empleado", "EMP.EMPLEADO", "Empleado");
        presetCompanyLevel(ctx, employee, v.preset);
        addInOrder(ctx.glo.qcl, std::move(employee));
    }
    if (v.sortAfterBuild) sortQueue(ctx.glo.qcl, v.order);
}

// The cells follow the order of the columns set up in classificationWindow: priority, name, from,
// to, then the optional column name. Change both together, as showColumn governs the last one in
// each.
std::vector<ui::ListRow> listRows(const std::vector<suite::QclEntry>& queue, bool showColumn) {
    std::vector<ui::ListRow> rows;
    for (const auto& level : queue) {
        // A kind without a caption is shown by its name.
        std::string name{values::clip(level.prompt).empty() ? values::clip(level.clasifica)
                                                            : values::clip(level.prompt)};
        ui::ListRow row{{std::to_string(level.cns), name, level.desde, level.hasta}};
        if (showColumn) row.cells.push_back(level.campo);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The prefix of the report's name decides the route: "QV2DT:" goes to the sibling module with the
// page-break flag as text, so a salto of 1 is sent as "1". Other names run through callProcedure,
// without that argument.
void runAssignmentReport(Context& ctx) {
    auto& glo = ctx.glo;
    std::string_view report =
        assignmentReport(glo.por_empleado != 0, glo.resumidotalla != 0, glo.ctl_ent != 0);
    if (report.starts_with("QV2DT:"))
        suite::callSibling(ctx, report, {std::to_string(glo.salto)});
    else
        callProcedure(ctx, report);
}

void classificationWindow(Context& ctx, const Variant& v) {
    SecuredWindow window{ctx, v.key, v.title, {"?IndicarClasificacion", "?ContinuarInforme", "?Cancel"}};
    // Without the window nothing else happens: the queue and the glo values stay as they were, and
    // globalResponse is not set here.
    if (!window) return;
    auto& glo = ctx.glo;
    // Reset at each opening, so a "Codigo" chosen earlier does not carry over.
    glo.clasif_dte = "Apellido";
    buildQueue(ctx, v);
    // Tested after buildQueue, so the caller still gets a freshly built and sorted queue. No
    // filter or order is made on this path; GLO:FILTRADO, GLO:ORDEN and GLO:ORDEN_DLL keep their
    // earlier values.
    if (v.closesFromDelivery && glo.desde_entrega == 1) {
        ctx.globalResponse = suite::RequestCompleted;
        return;
    }

    // rows and current are captured by reference in the handlers below, so they must live until
    // window.run returns.
    std::vector<ui::ListRow> rows = listRows(glo.qcl, v.showColumn);
    int current = glo.qcl.empty() ? -1 : 0;
    auto redisplay = [&] {
        rows = listRows(glo.qcl, v.showColumn);
        // Keeps the selection inside the list: position 2 of a list now two rows long becomes 1,
        // and an empty list gives -1, which edit ignores.
        if (current >= static_cast<int>(rows.size())) current = static_cast<int>(rows.size()) - 1;
    };
    // The form works on the entry that makeCurrent copied, so that call comes first. Sorting and
    // redisplay follow whether or not the form was accepted. The selection keeps its position, not
    // its level: if the edited level moves, another one may now be selected.
    auto edit = [&] {
        if (current < 0 || current >= static_cast<int>(glo.qcl.size())) return;
        makeCurrent(ctx, current);
        FrmDteQcl(ctx);
        sortQueue(glo.qcl, v.order);
        redisplay();
    };
    // "Ordenado por :" stands on screen when the window opens; it goes with each change of
    // "Clasificado por Empleado ?" to unticked and comes back when the box is ticked again.
    auto employeeOrder = [&] { window.show("?GLO:CLASIF_DTE", glo.por_empleado != 0); };
    auto proceed = [&] {
        glo.filtrado = {};
        glo.orden = {};
        // Only a notice: with no level in use the code still goes on to classify the queue and to
        // run the report or close.
        if (usedLevels(glo.qcl) == 0)
            ui::message(ctx.option(), "No Indico Clasificacion", "Atencion", ui::Icon::Information);
        Classification built = classify(glo.qcl);
        glo.filtrado = built.filtrado;
        glo.orden = built.orden;
        if (v.closesFromDelivery) glo.orden_dll = built.ordenDll;
        if (v.reportOptions) {
            // Replaces the order that classify gave, while its filter stays. The report reads
            // these values from glo, so they are set before it runs.
            glo.orden = assignmentOrder(glo.qcl, glo.por_empleado != 0, glo.clasif_dte);
            runAssignmentReport(ctx);
            // Returns before the response is set and the window closed, so the user can change the
            // options and run another report.
            return;
        }
        // Set before closing because the code after window.run reads it to decide the result.
        window.response = suite::RequestCompleted;
        window.close();
    };

    std::vector<ui::ListColumn> columns{
        {"Prioridad", 9, ui::Align::Right}, {"Nombre", 30}, {"Desde", 14}, {"Hasta", 14}};
    if (v.showColumn) columns.push_back({"Campo", 18});
    int tab = 0;
    // Activating a row runs the same handler as the "Indicar" button.
    ui::Node list =
        ui::List{"?List", columns, rows, current, 10}.onActivated(edit).standsFor("?IndicarClasificacion");
    ui::Node sheet = ui::Sheet{"?CurrentTab", tab, {ui::Tab{"Indicar Forma de Clasificacion", {list}}}};
    ui::Node buttons = ui::Buttons{ui::Button{"?IndicarClasificacion", "&Indicar Clasificación", edit},
                                   ui::Button{"?ContinuarInforme", "C&ontinuar ", proceed}.asDefault(),
                                   ui::Close{"&Cancelar", "?Cancel"}};
    ui::Node layout = ui::Column{};
    // These options live in glo, and proceed reads them at the moment it runs, so a change made
    // between two reports applies to the next one.
    if (v.reportOptions)
        layout.children.push_back(ui::Group{
            "",
            {ui::Check{"?GLO:CTL_ENT", " Con Control de Entrega ?", glo.ctl_ent},
             ui::Check{"?GLO:POR_EMPLEADO", "Clasificado por Empleado ?", glo.por_empleado}.onAccepted(
                 employeeOrder),
             ui::Form{ui::Drop{"?GLO:CLASIF_DTE", "Ordenado por :", glo.clasif_dte, {"Apellido", "Codigo"}}},
             ui::Check{"?GLO:SALTO", "Salto de Pagina por Rompimiento ?", glo.salto},
             ui::Check{"?GLO:RESUMIDOTALLA", "Resumido por Talla", glo.resumidotalla}}});
    layout.children.push_back(sheet);
    layout.children.push_back(buttons);
    window.run(layout);
    // Any response other than completed becomes cancelled, so callers have just two outcomes to
    // handle.
    ctx.globalResponse =
        window.response == suite::RequestCompleted ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace

void WinClaDle(Context& ctx) {
    classificationWindow(ctx, kBeforeDelivery);
}
void WinDteCla(Context& ctx) {
    classificationWindow(ctx, kAssignmentReports);
}
// GLO:DESDE_ENTREGA must be set before this call, as it decides whether the window is shown or
// closes at once.
void WinClaDleComp(Context& ctx) {
    classificationWindow(ctx, kDeliveryReports);
}

}  // namespace qvdt
