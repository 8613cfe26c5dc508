#include "assignments/definitions/assignment_form_choice.hpp"

#include <algorithm>

#include "assignments/definitions/definition_by_structure.hpp"
#include "assignments/definitions/element_marking.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sibling_lookup.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;

namespace {

constexpr const char* kByEmployee = "Por Empleado";
constexpr const char* kByStructure = "Por Estructura";
constexpr const char* kDefinedStructure = "Estructura Definida";

std::string setting(Context& ctx, const char* key, const char* description, const char* defaultValue,
                    std::size_t capacity) {
    return values::stored(qvlq::leervsv(ctx, key, 0, description, "Alfanumerica", defaultValue), capacity);
}

}  // namespace

void SlcForDef(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:SlcForDef",
                         "Seleccionar la Forma de Definir Asignación",
                         {"?Button1", "?Close", "?GLO:CODIGO_ESTRUC", "?CallLookup"}};
    if (!window) return;
    // The assignment browses read these; a choice starts from none.
    auto blankHandOver = [&] {
        ctx.glo.clasificaemp.clear();
        ctx.glo.desdeemp.clear();
        ctx.glo.variablealfa.clear();
    };
    blankHandOver();

    std::string handling =
        setting(ctx, "Qvdt:MnjEstrucADM", "Indica si maneja dotacion por Estructura Administrativa", "S", 4);
    std::string form =
        setting(ctx, "Qvdt:FormaDefAsig", "Forma de definicion en la asignacion dotacion", kByStructure, 20);
    std::string upperHandling = values::upper(values::clip(handling));
    bool structures = !upperHandling.empty() && upperHandling != "N";
    std::string kind;
    if (structures) {
        kind = setting(ctx, "Qvdt:EstrucADM", "Estructura Administrativa para Dotacion", "", 20);
    } else {
        form = kByEmployee;
    }
    std::string configuredKind = kind;  // shown beside its setting's name

    // The kinds the user's company uses; the configured one is shown even when it is not among them.
    std::vector<std::string> kinds;
    // Kinds that cannot be read are told, and none is offered.
    for (const auto& trc : readOrStop(ctx, StopForm::Short, "TRC", false, [&] {
             return db::select<suite::Trc>(ctx.db(),
                                           Sql{" WHERE COMPANIA = "} << ctx.glo.ciausr << " ORDER BY INDICE");
         }))
        kinds.push_back(trc.indice);
    if (!values::clip(kind).empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        kinds.push_back(kind);

    std::string& code = ctx.glo.codigo_estruc;
    auto is = [&](const char* which) { return values::equalsNoCase(form, which); };

    auto showForm = [&] {
        bool defined = is(kDefinedStructure);
        window.showAllowed("?TRC:INDICE", structures && (defined || is(kByStructure)));
        window.showAllowed("?GLO:CODIGO_ESTRUC", defined);
        window.showAllowed("?CallLookup", defined);
    };

    // HUNO0:SLCDTS from the typed code; true when the user chose one, which replaces it.
    auto lookUpCode = [&] {
        // The lookup lists the codes of the kind it is told.
        ctx.glo.indice = kind;
        suite::Dts& dts = ctx.buffer<suite::Dts>();
        dts = suite::Dts{};
        dts.indice = kind;
        dts.codigo = code;
        if (!openLookup(ctx, window.lookupRequest(), [&] { suite::callSibling(ctx, "HUNO0:SLCDTS"); }))
            return false;
        code = ctx.buffer<suite::Dts>().codigo;
        return true;
    };
    // A typed code must be a code of the kind: one that is not opens the lookup, and when none is
    // chosen the focus goes back to the entry and whatever the user did next is dropped.
    auto codeIsValid = [&] {
        ctx.glo.indice = kind;
        ctx.buffer<suite::Dts>().indice = kind;
        if (values::clip(code).empty()) return true;
        if (db::fetch<suite::Dts>(ctx.db(), {kind, code})) return true;
        if (lookUpCode()) return true;
        window.focus("?GLO:CODIGO_ESTRUC");
        ctx.option().dropPendingInput(window.id());
        return false;
    };

    auto kindChosen = [&] {
        if (values::clip(kind).empty()) {
            ui::message(ctx.option(), "Debe Indicar Estructura", "Atencion");
            return false;
        }
        auto trc = db::fetch<suite::Trc>(ctx.db(), {ctx.glo.ciausr, kind});
        ctx.buffer<suite::Trc>() = trc.value_or(suite::Trc{ctx.glo.ciausr, kind});
        return true;
    };

    auto accept = [&] {
        if (is(kByStructure)) {
            code.clear();
            if (!kindChosen()) return;
            BrwDefPorEstru(ctx);
            window.close();
        } else if (is(kDefinedStructure)) {
            if (!kindChosen()) return;
            if (values::clip(code).empty()) {
                ui::message(ctx.option(), "Debe Indicar Codigo de la Estructura", "Atencion");
                return;
            }
            if (!codeIsValid()) return;
            ctx.glo.indice = kind;
            // A code without any rule first gets its elements marked.
            bool hasRules = false;
            try {
                hasRules = db::first<suite::Drs>(
                               ctx.db(), Sql{" WHERE INDICE = "} << kind << " AND CODINDICE = " << code)
                               .has_value();
            } catch (const db::Error& e) {
                stopForStatement(ctx, e, StopForm::WithoutTable);
                return;
            }
            if (!hasRules) TagCdt(ctx);
            ctx.glo.indice = kind;
            suite::callSibling(ctx, "QVCO9:BRWDTEESTRUC", {code});
        } else {
            code.clear();
            ctx.buffer<suite::Trc>() = suite::Trc{};
            suite::callSibling(ctx, "QVCO9:BRWDTE");
            window.close();
        }
    };

    bool protection = ctx.glo.boton[239] == 'P';
    ui::Drop kindList{"?TRC:INDICE", "Estructura :", kind, kinds};
    kindList.tip = "INDICE RELACIONADO";
    // The kind in force is always the configured one: the list shows it and does not change it.
    kindList.disabled = true;
    ui::Drop formList{
        "?LOC:FORMADEF", "Forma Definición:", form, {kByEmployee, kByStructure, kDefinedStructure}};
    formList.onAccepted(showForm);
    formList.disabled = !structures;

    window.run(
        ui::Column{
            ui::Group{
                "Seleccione la Forma en que desea Definir la Asignación",
                {ui::Label{protection ? "de Elementos de Protección Personal" : "de Elementos de Dotación"},
                 // One form, so that the code's box stands in the column of the two lists.
                 ui::Form{formList, kindList,
                          ui::Entry{"?GLO:CODIGO_ESTRUC", "Codigo de la Estructura :", code, "@s20"}
                              .onAccepted([&] { codeIsValid(); })
                              .withLookup([&] { lookUpCode(); }, "?CallLookup")}}},
            ui::Form{
                ui::Label{"?LOC:MnjEstrucADM",
                          "Indica si maneja dotacion por Estructura Administrativa ===> "
                          "Qvdt:MnjEstrucADM",
                          handling, "@s4"},
                ui::Label{"?LOC:EstrucADM", "Estructura Administrativa para Dotacion ===> Qvdt:EstrucADM",
                          configuredKind, "@s20"}},
            ui::Buttons{ui::Button{"?Button1", "&Aceptar", accept}.asDefault(), ui::Close{"&Salir"}},
        },
        showForm);
    blankHandOver();
}

}  // namespace qvdt
