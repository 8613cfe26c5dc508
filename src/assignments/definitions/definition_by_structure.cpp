/*
 * Runs a window of four linked lists driven by two highlights, a code and an element. Highlighting
 * either one copies its row into a local variable and a context buffer, then narrows the employees
 * and the rules to the new pair, and the first rule found decides which buttons show. The lambdas
 * share these local copies, so an action works on what the last follow step stored. The update
 * forms get their record through the buffers and their request through ctx.globalRequest, and
 * their list is re-read afterwards. The bulk load is the one action that writes without a
 * sibling's form.
 */
#include "assignments/definitions/definition_by_structure.hpp"

#include <cstdlib>
#include <map>

#include "assignments/definitions/entitlements.hpp"
#include "common/browse.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "common/sort_and_search.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Drs;
using suite::Dte;
using suite::Dts;

namespace {

// The elements that the window lists: those delivered by the kind, of the module's handling mode.
Sql elementsOfMode(char mode, const std::string& kind) {
    // Mode 'P' with kind AREA gives TIPOELEMENTO IN (Proteccion, Ambos) AND INDICE = AREA, and
    // mode 'D' puts Dotacion in place of Proteccion. Any other mode lists the kind's elements
    // whatever their type. The std::string wrappers matter: plain literals are appended as SQL
    // text, strings as values.
    if (mode == 'P' || mode == 'D')
        return Sql{"TIPOELEMENTO IN ("} << std::string{mode == 'P' ? "Proteccion" : "Dotacion"} << ", "
                                        << std::string{"Ambos"} << ") AND INDICE = " << kind;
    return Sql{"INDICE = "} << kind;
}

// A flag held as text counts by its number: blank and "0" are off.
bool flagOn(const std::string& flag) {
    // atoi gives 0 for text that does not begin with a number, so "S" is off as well, while "1"
    // and "01" are on.
    return std::atoi(std::string{values::clip(flag)}.c_str()) != 0;
}

}  // namespace

void BrwDefPorEstru(Context& ctx) {
    SecuredWindow window{
        ctx,
        "Qvdt:BrwDefPorEstru",
        "Definición de Elementos por Estructura",
        {"?Insert:2",     "?Change:2",        "?Delete:2",       "?Insert:4", "?Change:3",
         "?Delete:3",     "?Button14",        "?CDT:CLASE_DOTA", "?NUEVO",    "?loc:DescripcionCDT",
         "?DTS:CODIGO",   "?loc:Descripcion", "?Close",          "?Help",     "?Button13",
         "?DTE:EMPLEADO", "?Insert",          "?Change",         "?Delete",   "?Cargar"}};
    if (!window) return;
    // The rights at opening: the forms this window opens check rights of their own.
    const bool viewOnly = window.request() == suite::ViewOnly;
    // Kept apart from the three rights below because having no right at all is a case of its own:
    // the buttons are then not hidden for want of a right.
    const bool anyRight = window.rights() != 0;
    const bool mayAdd = ctx.brf.a_adi != 0, mayChange = ctx.brf.a_mod != 0, mayDelete = ctx.brf.a_bor != 0;
    // Both are copies for the life of the window. The sibling calls below may refill the TRC
    // buffer or the globals without changing which kind and codes are listed here.
    const std::string kind{values::clip(ctx.buffer<suite::Trc>().indice)};
    const std::string onlyCode{values::clip(ctx.glo.codigo_estruc)};

    // The kind's codes.
    Browse<Dts> codes{ctx,
                      {{"Estructura", 16, &Dts::indice},
                       {"Codigo", 14, &Dts::codigo},
                       {"Descripcion", 40, &Dts::descripcion}}};
    codes.setOrder(Sql{"INDICE, CODIGO"});
    Sql codeRange = Sql{"INDICE = "} << kind;
    // Upper case on both sides, so a code handed over as "a01" finds "A01". A blank one adds no
    // condition and the whole kind is listed.
    if (!onlyCode.empty()) codeRange << " AND UPPER(CODIGO) = " << values::upper(onlyCode);
    codes.setRange(codeRange);
    SortAndSearch codeFamily{
        ctx, codes,
        SortAndSearchProfile{"Por Estructura", Sql{"UPPER(INDICE)"}, "?DTS:CODIGO",
                             "Código :", "Por Descripción",
                             Sql{"UPPER(INDICE),UPPER(DESCRIPCION),UPPER(CODIGO)"}, Sql{"INDICE"},
                             "?loc:Descripcion", "Descripción:", 20, 40, "?SheetDTS", Sql{"CODIGO"}, true}};

    // The elements delivered by the kind.
    Browse<Cdt> elements{ctx,
                         {{"Elemento", 12, &Cdt::clase_dota},
                          {"Descripción", 30, &Cdt::descripcion},
                          {"Asignación", 11, &Cdt::tp_asig},
                          {"Sexo", 5, &Cdt::sexo},
                          {"Color", 12, &Cdt::color},
                          {"Manejo por Nro de Salarios Minimos ?", 42, &Cdt::indnrosalmin},
                          {"Dias Minimos para Tener Derecho", 37, &Cdt::dia_min, "@n6"},
                          {"Tope Salarial Maximo", 25, &Cdt::top_slr, "@n8.2"},
                          {"Tipo de Elemento", 20, &Cdt::tipoelemento},
                          {"Entregas por Estrucutura Administrativa ?", 47, &Cdt::indestruadm},
                          {"Estrucutura Administrativa", 31, &Cdt::indice}}};
    elements.setOrder(Sql{"CLASE_DOTA"});
    // The mode and the kind are fixed at opening, so the element range is set once, unlike those
    // of the rules and the employees, which are rebuilt at each change of highlight.
    elements.setRange(elementsOfMode(ctx.glo.boton[239], kind));
    SortAndSearch elementFamily{
        ctx, elements,
        SortAndSearchProfile{"Por Elemento", Sql{"UPPER(CLASE_DOTA)"}, "?CDT:CLASE_DOTA",
                             "Elemento:", "Por Descripción", Sql{"UPPER(DESCRIPCION)"}, Sql{"CLASE_DOTA"},
                             "?loc:DescripcionCDT", "Descripción:", 12, 40, "?SheetCDT"}};

    // The rules of the highlighted element for the highlighted code.
    std::map<std::pair<std::string, std::string>, std::string> codeDescriptions;
    // The description is not part of the rule's row, so it is asked for once per kind and code and
    // then taken from the map. The map is declared before the rules browse because that browse's
    // column calls this lambda, which holds the map by reference. An entry stays until the window
    // ends.
    auto describe = [&](const Drs& r) -> std::string {
        auto key = std::make_pair(r.indice, r.codindice);
        auto found = codeDescriptions.find(key);
        if (found == codeDescriptions.end())
            found = codeDescriptions
                        .emplace(key, std::string{values::cutToCharacters(
                                          qvlq::describedts(ctx, r.indice, r.codindice), 40)})
                        .first;
        return found->second;
    };
    // The rule's criteria stand under one heading.
    auto criterion = [](Browse<Drs>::Column column) {
        // Works on its own copy of the column, so it can wrap each definition in place in the list
        // below. The last four columns are not wrapped and stand outside the heading.
        column.group = "Criterios";
        return column;
    };
    Browse<Drs> rules{ctx,
                      {criterion({"Dias Minimos para Tener Derecho", 37, &Drs::dia_min, "@n6"}),
                       criterion({"Manejo por Nro de Salarios Minimos ?", 42, &Drs::indnrosalmin}),
                       criterion({"Tope Salarial Maximo", 25, &Drs::top_slr, "@n8.2"}),
                       criterion({"Fecha de Ultima Entrega", 28, &Drs::ult_etg, "@d6."}),
                       {"Estructura", 14, &Drs::indice},
                       {"Codigo", 12, &Drs::codindice},
                       {"Descripcion", 30, describe},
                       {"Clase de Dotacion", 20, &Drs::clase_dota}}};
    rules.setOrder(Sql{"INDICE, CODINDICE, CLASE_DOTA"});

    // The employees of the highlighted code who hold the highlighted element.
    Lookup<suite::Emp> names{
        ctx, [](const suite::Emp& e) {
            // Surname first, then given name, joined by one space and cut to the 30 characters of
            // the column that shows it.
            return std::string{values::cutToCharacters(
                std::string{values::clip(e.apellido)} + " " + std::string{values::clip(e.nombre)}, 30)};
        }};
    Browse<Dte> holders{ctx,
                        {{"Empleado", 12, &Dte::empleado},
                         {"Nombre", 30, [&](const Dte& d) { return names({d.empleado}); }},
                         {"Talla", 6, &Dte::talla},
                         {"Cantidad", 9, &Dte::cantidad, "@n6.2"},
                         {"Fecha de Ultima Entrega", 28, &Dte::ult_etg, "@d6."},
                         {"Clase de Dotación", 20, &Dte::clase_dota}}};
    holders.setOrder(Sql{"CLASE_DOTA, EMPLEADO"});
    // Employees whom the user may not see are not listed.
    const std::optional<Sql> visible = qvlq::selfServiceCondition(ctx, "EMP");
    std::string holderKey;

    // The rows the actions work on. An empty list leaves a default record here, and its blank key
    // fields are what assign, load and the insert branches test to find out that nothing is
    // highlighted.
    Dts code;
    Cdt element;
    Drs rule;
    int lowerTab = 0;

    // Which buttons the rows allow, within what rights and control rules allow.
    auto place = [&](const std::string& control, bool wanted, bool right) {
        // Two conditions must hold: the rows allow the button, and the user has the right or has
        // none at all. For example, a user who may change but not add loses "?Insert:4" even on an
        // element delivered by structure, while with no rights the rows alone decide.
        window.showAllowed(control, wanted && (!anyRight || right));
    };
    auto updateButtons = [&] {
        // Rules can be edited only for an element flagged as delivered by structure. "Asignar"
        // needs a highlighted rule, and "Plantillas" needs the code and the element to be of the
        // same kind, letter case ignored.
        bool ruleEditable = flagOn(element.indestruadm);
        place("?Insert:4", ruleEditable, mayAdd);
        place("?Change:3", ruleEditable, mayChange);
        place("?Delete:3", ruleEditable, mayDelete);
        window.showAllowed("?Button13", !values::clip(rule.indice).empty());
        window.showAllowed("?Button14", values::equalsNoCase(code.indice, element.indice));
    };
    // End of each follow chain: the rule is stored before the buttons are updated, because
    // updateButtons reads it.
    auto followRule = [&] {
        rule = rules.highlighted().value_or(Drs{});
        ctx.buffer<Drs>() = rule;
        updateButtons();
    };
    auto rangeRules = [&] {
        rules.setRange(Sql{"INDICE = "} << code.indice << " AND CODINDICE = " << code.codigo
                                        << " AND CLASE_DOTA = " << element.clase_dota);
        // The old position belonged to the rows of the previous pair, so the highlight returns to
        // the first row before followRule copies it.
        rules.current = 0;
        followRule();
    };
    auto filterHolders = [&] {
        holders.setRange(Sql{"CLASE_DOTA = "} << element.clase_dota);
        // The element's sex goes into the condition too, so the list is narrowed to the employees
        // the element is meant for as well as to those of the code.
        EmployeeCondition condition = employeeCondition(kind, code.codigo, element.sexo);
        Sql among;
        // Each part keeps its own parentheses so that an OR inside one cannot swallow the other.
        // With both present the subselect ends in WHERE (code condition) AND (visibility
        // condition), and with one it holds that one alone. With neither, the filter is empty and
        // all holders of the element are listed.
        if (!condition.sql.empty()) among << "(" << condition.sql << ")";
        if (visible) among << (among.empty() ? Sql{} : Sql{" AND "}) << "(" << *visible << ")";
        holders.setFilter(
            among.empty() ? Sql{} : Sql{"EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE "} << among << ")");
        holders.current = 0;
    };
    // The code is stored first because both steps after it read the variable, not the list.
    // rangeRules comes last and also refreshes the rule and the buttons through followRule.
    auto followCode = [&] {
        code = codes.highlighted().value_or(Dts{});
        ctx.buffer<Dts>() = code;
        filterHolders();
        rangeRules();
    };
    // Mirror of followCode: the lower lists depend on the pair, so a change of either half
    // rebuilds both of them.
    auto followElement = [&] {
        element = elements.highlighted().value_or(Cdt{});
        ctx.buffer<Cdt>() = element;
        filterHolders();
        rangeRules();
    };
    // Changing the order or searching in a tab can move the highlight without a selection in the
    // list, so the lower lists have to follow from here too.
    codeFamily.onChanged(followCode);
    elementFamily.onChanged(followElement);

    // The sibling's update forms; the window re-reads the list afterwards.
    auto runForm = [&](auto call, int request, auto& list, auto follow) {
        // Opening to view stops here, before any request is set or form called. Otherwise the
        // request is set just before the call, which reads it from the context. The list must be
        // re-read before follow runs, or follow would copy the row as it was before the form. The
        // parameters are generic because each browse has its own record type.
        if (viewOnly) return;
        ctx.globalRequest = window.requestFor(request);
        call();
        list.reset();
        follow();
    };
    auto elementForm = [&](int request) {
        if (request != suite::InsertRecord && !elements.highlighted()) return;
        // An insertion starts from a blank record and the form learns the kind from the call's
        // argument. Changing and deleting hand over the highlighted element. followElement puts
        // the highlighted row back into the buffer afterwards.
        ctx.buffer<Cdt>() = request == suite::InsertRecord ? Cdt{} : element;
        runForm([&] { suite::callSibling(ctx, "QVCO9:FRMCDT", {kind}); }, request, elements, followElement);
    };
    auto ruleForm = [&](int request) {
        if (!flagOn(element.indestruadm))
            return;  // rules of an element not delivered by structure stay as they are
        if (request == suite::InsertRecord) {
            // The code and the element are both part of the new rule's key, so without either
            // there is nothing to insert. The record handed over has that key filled in and its
            // criteria at their defaults.
            if (values::clip(code.codigo).empty() || values::clip(element.clase_dota).empty()) return;
            ctx.buffer<Drs>() = Drs{element.clase_dota, code.indice, code.codigo};
        } else {
            if (!rules.highlighted()) return;
            ctx.buffer<Drs>() = rule;
        }
        runForm([&] { suite::callSibling(ctx, "QVCO9:FRMDRS"); }, request, rules, followRule);
    };
    auto holderForm = [&](int request) {
        // The row is read from the list at this moment because no follow step keeps a current
        // employee, which is also why runForm gets an empty follow below.
        auto highlighted = holders.highlighted();
        if (request == suite::InsertRecord) {
            if (values::clip(element.clase_dota).empty()) return;
            // Only the element is filled in; the employee is left blank for the form.
            Dte blank;
            blank.clase_dota = element.clase_dota;
            ctx.buffer<Dte>() = blank;
        } else {
            if (!highlighted) return;
            ctx.buffer<Dte>() = *highlighted;
        }
        // The assignment form takes the structure code for the length of the call.
        runForm(
            [&] {
                // Set and cleared right around the call, so that the code does not remain in the
                // global for whatever reads it next.
                ctx.glo.variablealfa = code.codigo;
                suite::callSibling(ctx, "QVCO9:FRMDTE");
                ctx.glo.variablealfa.clear();
            },
            request, holders, [] {});
    };

    auto templates = [&] {
        // The template browse works on the element in the buffer. The elements are re-read on
        // return, and following them brings the rules, employees and buttons up to date.
        ctx.buffer<Cdt>() = element;
        suite::callSibling(ctx, "QVCO9:BRWCDTP");
        elements.reset();
        followElement();
    };

    auto assign = [&] {
        // Works from the stored rule rather than from the two highlights, so a pair without a rule
        // cannot be assigned from here.
        if (values::clip(rule.indice).empty()) return;
        suite::callSibling(
            ctx, "QVCO9:WINASIGLODTE",
            {rule.indice, rule.codindice, describe(rule), element.clase_dota, element.descripcion});
        // The sibling reports failure through the text left in this buffer, not through an
        // exception. A blank text means no error, and the employees are re-read in both cases.
        const std::string& error = ctx.buffer<suite::SiblingCall>().fileError;
        if (!values::clip(error).empty())
            ui::message(ctx.option(), std::string{values::clip(error)}, "Error en Qvco9:WinAsiGloDTE");
        holders.reset();
    };

    // Loads the element for the highlighted code's employees of the element's sex who lack it,
    // whatever their state or company. Without a code there is nobody to load, and nothing is said.
    auto load = [&] {
        if (values::clip(code.codigo).empty()) return;
        if (values::clip(element.clase_dota).empty()) {
            ui::message(ctx.option(), "Debe seleccionar un Elemento", "Atencion");
            return;
        }
        EmployeeCondition condition = employeeCondition(kind, code.codigo, element.sexo);
        // Without a column for the kind, the condition cannot tell which employees belong to the
        // code. Stopping here keeps the load from running on a condition that does not pick them
        // out.
        if (!condition.byStructure) {
            ui::message(
                ctx.option(),
                "La Estructura Administrativa " + kind +
                    " no tiene columna en los datos del Empleado:|no se puede saber qué Empleados son de " +
                    std::string{values::clip(code.codigo)} + ". No se asignó el elemento a ninguno.",
                "Atencion");
            return;
        }
        // This only words the question; the restriction itself is already in the condition built
        // above. A sex other than F or M, blank included, adds no phrase.
        std::string sex = values::upper(values::clip(element.sexo));
        std::string who = sex == "F"   ? ", solo a las Empleadas"
                          : sex == "M" ? ", solo a los Empleados hombres"
                                       : "";
        ui::Message confirm{
            "Esta opción asignará el elemento " + std::string{values::clip(element.clase_dota)} +
                " a los Empleados de la Estructura|Administrativa " + kind + " " +
                std::string{values::clip(code.codigo)} + " que aún no lo tengan" + who +
                ",|también a los retirados y a los de otras compañías.|Está seguro de continuar ?",
            "Confirmación", ui::Icon::Question, ui::Answer::Yes | ui::Answer::No, ui::Answer::Yes};
        // Closing the question without a Yes counts as a No, and nothing has been written up to
        // this point.
        if (ui::message(ctx.option(), confirm) != ui::Answer::Yes) return;
        std::int64_t added = 0;
        try {
            // The result is the number of assignments added. It can be 0 when everybody already
            // has the element, and the message then says so.
            added = loadAssignments(ctx.db(), element.clase_dota, condition.sql);
        } catch (const db::Error& e) {
            stopForStatement(ctx, e, StopForm::Full, "DTE");
            return;
        }
        holders.reset();
        ui::message(ctx.option(),
                    ui::Message{"Se asignó el elemento a " + std::to_string(added) + " Empleado(s).",
                                "Proceso Finalizado", ui::Icon::Information});
    };

    auto help = [&] {
        brf55::o_traertf(ctx, "Qvdt_BrwDefPorEstru", ctx.brf.aplicacion, "QVDT", "Qvdt:BrwDefPorEstru");
    };

    ui::Button elementInsert{"?Insert:2", "&Insertar", [&] { elementForm(suite::InsertRecord); }};
    elementInsert.hidden = true;  // new elements come in through "insertar"

    // Both run before the window opens so that the variables, buffers and lower lists are filled
    // for the first screen. The first call still works with a blank element; the second rebuilds
    // the rules and employees with the pair complete.
    followCode();
    followElement();

    // Three bands, each as wide as the window: the codes with their tabs beside them, the
    // elements, and the rules and employees of the highlighted pair. The wide lists scroll
    // sideways, and the whole fits a screen of 1366 by 768.
    window.run(
        ui::Column{
            ui::Group{"Estructura Administrativa",
                      {ui::Row{ui::List{"?Browse:1", codes.headings(), codes, codes.current, 4}
                                   .onSelected(followCode)
                                   .onActivated(followCode),
                               codeFamily.sheet()}}},
            ui::Group{
                "Elementos",
                {ui::List{"?Browse:2", elements.headings(), elements, elements.current, 4}
                     .onSelected(followElement)
                     .onActivated(followElement),
                 ui::Row{elementFamily.sheet(
                             ui::Button{"?NUEVO", "insertar", [&] { elementForm(suite::InsertRecord); }}
                                 .withTip("Nuevo elemento de la estructura")),
                         ui::Buttons{
                             elementInsert,
                             ui::Button{"?Change:2", "&Cambiar", [&] { elementForm(suite::ChangeRecord); }},
                             ui::Button{"?Delete:2", "&Borrar", [&] { elementForm(suite::DeleteRecord); }},
                             ui::Button{"?Button14", "Plantillas", templates}}}}},
            ui::Sheet{
                "?Sheet3",
                lowerTab,
                {ui::Tab{
                     "Por Criterios de Entrega",
                     {ui::List{"?Browse:3", rules.headings(), rules, rules.current, 4}.onSelected(followRule),
                      ui::Buttons{
                          ui::Button{"?Insert:4", "&Insertar", [&] { ruleForm(suite::InsertRecord); }},
                          ui::Button{"?Change:3", "&Cambiar", [&] { ruleForm(suite::ChangeRecord); }},
                          ui::Button{"?Delete:3", "&Borrar", [&] { ruleForm(suite::DeleteRecord); }},
                          ui::Button{"?Button13", "Asignar", assign}.withTip(
                              "Asignar el elemento a los Empleados de la estructura")}}},
                 ui::Tab{
                     "Por Empleados",
                     {ui::Form{ui::Entry{"?DTE:EMPLEADO", "Empleado:", holderKey, "@s20"}.onAccepted(
                          [&] { holders.locate(Sql{"EMPLEADO"}, std::string{values::clip(holderKey)}); })},
                      ui::List{"?Browse:4", holders.headings(), holders, holders.current, 4},
                      ui::Buttons{
                          ui::Button{"?Insert", "I&nsertar", [&] { holderForm(suite::InsertRecord); }},
                          ui::Button{"?Change", "C&ambiar", [&] { holderForm(suite::ChangeRecord); }},
                          ui::Button{"?Delete", "B&orrar", [&] { holderForm(suite::DeleteRecord); }},
                          ui::Button{"?Cargar", "Cargar", load}.withTip(
                              "Asignar el elemento a los Empleados de la estructura que no lo tienen")}}}}},
            ui::Buttons{ui::Button{"?Help", "&Ayuda", help}, ui::Close{"&Salir"}},
        },
        [&] {
            // The update buttons by the user's rights; with no right at all they stay, and every
            // form opens view only.
            if (anyRight) {
                // "?Change:3" and "?Delete:3" are missing from these lists because they depend on
                // the element as well and are handled by updateButtons.
                for (const char* c : {"?Insert", "?Insert:4", "?Cargar", "?NUEVO"})
                    window.showAllowed(c, mayAdd);
                for (const char* c : {"?Change", "?Change:2"}) window.showAllowed(c, mayChange);
                for (const char* c : {"?Delete", "?Delete:2"}) window.showAllowed(c, mayDelete);
            }
            // Loading writes: not for a window opened to view, nor for a user without rights.
            if (viewOnly || !anyRight) window.hide("?Cargar");
            // Has to come after the loops. They show "?Insert:4" by the right to add alone, and
            // this call hides it again when the highlighted element is not delivered by structure.
            updateButtons();
        });
}

}  // namespace qvdt
