// The sibling windows of the stand-in, one declaration per table: the elements and their
// technical sheet, rules and assignments; employees with their salaries and earlier employments;
// the administrative structure, companies, cities, offices and cost centres; the delivery
// calendar; settings, legal salaries and payroll types; users, groups, rights and help; and
// the inventory's warehouses, articles, transactions, calendar, balances and movements.

#include "runtime/values/text.hpp"
#include "suite/siblings/declaration.hpp"
#include "suite/siblings/windows.hpp"

namespace suite::siblings {

using db::Sql;

namespace {

// Limits a list to the user's company. The lambda captures nothing and reads GLO:CIAUSR when it is
// called; a value taken here would be frozen, because the declarations are built once and kept.
// `column` is for a table that names its company column otherwise.
Scope company(std::string column = "COMPANIA") {
    return Scope{std::move(column), [](Context& ctx) { return ctx.suiteGlo().ciausr; }};
}
// Ties a table of codes to the structure kind in GLO:INDICE. With "Ccosto" there, the list shows
// the rows whose INDICE is "Ccosto" and a new code starts with that kind; with a blank there, the
// codes of the different kinds are listed together.
Scope structureKind() {
    return Scope{"INDICE", [](Context& ctx) { return ctx.suiteGlo().indice; }};
}
// Reads the warehouse that the HUNO1:WINSLCBDG declaration stores in GLO:BODEGA when a row is
// chosen. Until one is chosen the value may be blank, and this scope then narrows nothing.
Scope warehouse() {
    return Scope{"BODEGA", [](Context& ctx) { return ctx.suiteGlo().bodega; }};
}
// A check box with the stored pair fixed at "1" and "0". Columns whose unticked state is stored as
// a blank, such as ESTADO of CPDT and of CAI, need check() with their own pair instead.
Field yesNo(std::string caption, std::string column) {
    return check(std::move(caption), std::move(column), "1", "0");
}
// Builds a reference with a single link. `ours` names the column of this table when it differs
// from the other's; left empty, both sides share the name. In the declaration of CIU,
// usedBy("EPR", "CIUDAD", "compañías") gives the link EPR.CIUDAD = CIU.CIUDAD, so a city that a
// company uses is not deleted. References that need two columns or a constant are written out as
// Reference{...}.
Reference usedBy(std::string table, std::string column, std::string what, std::string ours = {}) {
    return Reference{std::move(table), {{column, ours.empty() ? column : ours, {}}}, std::move(what)};
}

// Builds the declarations in order. The designated initializers must follow the member order of
// Sibling, so a new member is placed in each one accordingly. Three declarations are kept in
// variables (assignments, codes, warehouses), pushed, altered and pushed again; push_back copies
// them, so later edits do not reach the first copy. The callbacks capture nothing and look up
// their table and context when called, so building the list touches no database.
std::vector<Sibling> make() {
    std::vector<Sibling> all;

    // ---- elements and their technical sheet (QVCO9) ----
    all.push_back(Sibling{
        .table = "CDT",
        .title = "Elementos de Dotación y Protección",
        .formTitle = "Elemento",
        .names = {{"QVCO9:BRWCDT", Opens::List}, {"QVCO9:FRMCDT", Opens::Form}},
        .columns = {{"Elemento", "CLASE_DOTA", 12},
                    {"Descripción", "DESCRIPCION", 40},
                    {"Sexo", "SEXO", 5},
                    {"Tipo", "TIPOELEMENTO", 11},
                    {"Estructura", "INDICE", 12},
                    {"Valor Unitario", "VLR_UNIT", 14}},
        .tabs = {byCode("Por Elemento", "CLASE_DOTA", "Elemento:"), byDescription()},
        .fields = {field("Elemento:", "CLASE_DOTA").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired(),
                   drop("Sexo:", "SEXO", {"Masculino", "Femenino", "Ambos"}, {"M", "F", "U"}),
                   drop("Tipo de Elemento:", "TIPOELEMENTO", {"Dotacion", "Proteccion", "Ambos"}),
                   drop("Tipo de Asignación:", "TP_ASIG", {"Automatica", "Manual"}),
                   check("Por Estructura Administrativa", "INDESTRUADM", "1", "0"),
                   field("Estructura:", "INDICE").lookupIn("HUNO0:BRWDTR", {"DESCRIPCION"}),
                   field("Valor Unitario:", "VLR_UNIT"), yesNo("Elemento Permanente", "IND_PER"),
                   field("Días Mínimos:", "DIA_MIN"),
                   check("Tope en Salarios Mínimos", "INDNROSALMIN", "1", "0"),
                   field("Tope Salarial:", "TOP_SLR"), field("Periodicidad (días):", "PERIODICIDAD"),
                   field("Existencia Inicial:", "CNT_EXIS"),
                   field("Artículo:", "ARTICULO").lookupIn("HUNO1:SLCART", {"DESCRIPCION"}),
                   field("Color:", "COLOR")},
        .children = {{"&Plantillas", "QVCO9:BRWCDTP", {{"CLASE_DOTA", "CLASE_DOTA", {}}}}},
        .references = {usedBy("DRS", "CLASE_DOTA", "reglas por estructura"),
                       usedBy("DTE", "CLASE_DOTA", "asignaciones a empleados"),
                       usedBy("DLC", "CLASE_DOTA", "controles de entrega"),
                       usedBy("DLE", "CLASE_DOTA", "líneas de entrega"),
                       usedBy("CDTP", "CLASE_DOTA", "plantillas de ficha técnica")},
        // The form takes the structure kind of the caller's list: the new element is delivered by it.
        .prime =
            [](Context&, Values& row, const Arguments& arguments) {
                // Columns of a row are reached by the position that the table access gives for
                // their name, so the code does not depend on the order of the table's columns.
                const TableAccess& cdt = tableAccess("CDT");
                // Fills a column only when it is blank, so values the caller primed survive: a row
                // that arrives with SEXO "M" keeps it, and a blank one gets "U". The value given
                // must be the stored form, not the caption: "U" is what the form shows as "Ambos",
                // while TIPOELEMENTO and TP_ASIG store the words as shown.
                auto set = [&](const char* column, const char* value) {
                    if (values::clip(db::asText(row[cdt.column(column)])).empty())
                        row[cdt.column(column)] = std::string{value};
                };
                set("SEXO", "U");
                set("TIPOELEMENTO", "Dotacion");
                set("TP_ASIG", "Automatica");
                // Unlike the defaults above, a kind given by the caller replaces what the row
                // holds. The first argument "Ccosto" sets INDICE to "Ccosto" and INDESTRUADM to
                // "1". The two go together, because the check below refuses the flag without a
                // structure. A missing or blank argument leaves both columns as they were.
                if (!arguments.empty() && !values::clip(arguments[0]).empty()) {
                    row[cdt.column("INDICE")] = std::string{values::clip(arguments[0])};
                    row[cdt.column("INDESTRUADM")] = std::string{"1"};
                }
            },
        .check =
            [](Context&, const Values& row) {
                const TableAccess& cdt = tableAccess("CDT");
                // The flag is compared as text with "1", the ticked value declared for this box;
                // changing the stored pair in the field means changing this test too.
                bool byStructure = db::asText(row[cdt.column("INDESTRUADM")]) == "1";
                // The rule works one way: the flag requires a structure, but a structure may be
                // filled in while the flag is "0". An INDICE made of blanks counts as missing.
                if (byStructure && values::clip(db::asText(row[cdt.column("INDICE")])).empty())
                    return std::string{
                        "Un elemento por estructura administrativa debe indicar su estructura."};
                // A blank message accepts the row; the other checks in this list end the same way.
                return std::string{};
            },
    });
    // A template is identified by element and policy together, so the button and the owned rows
    // link both columns. Linking CLASE_DOTA alone would reach the answers of the element's other
    // policies. The answers in CDTX go with a deleted template, whereas CDT lists templates among
    // its references: an element is deleted only after its templates are. The owned link has no
    // `what`, since it does not stop the deletion and needs no message.
    all.push_back(Sibling{
        .table = "CDTP",
        .title = "Plantillas de Ficha Técnica",
        .formTitle = "Plantilla",
        .names = {{"QVCO9:BRWCDTP", Opens::List}, {"QVCO9:FRMCDTP", Opens::Form}},
        .columns = {{"Elemento", "CLASE_DOTA", 12},
                    {"Política", "POLITICA", 12},
                    {"Texto", "DESCRIPCION", 50}},
        .tabs = {byCode("Por Elemento", "CLASE_DOTA", "Elemento:")},
        .fields = {field("Elemento:", "CLASE_DOTA").isRequired().lookupIn("QVCO9:BRWCDT", {"DESCRIPCION"}),
                   field("Política:", "POLITICA").isRequired().lookupIn("QVCO9:BRWPLX", {"NOMBRE"}),
                   memo("Texto:", "DESCRIPCION", 5)},
        .children = {{"&Respuestas",
                      "QVCO9:BRWCDTX",
                      {{"CLASE_DOTA", "CLASE_DOTA", {}}, {"POLITICA", "POLITICA", {}}}}},
        .owns = {{"CDTX", {{"CLASE_DOTA", "CLASE_DOTA", {}}, {"POLITICA", "POLITICA", {}}}, {}}},
    });
    // An answer belongs to an element, a policy and a question. The lookup on PLX takes just
    // POLITICA, since the field names no other column; the question number is typed apart, which
    // is why the check below tests the pair.
    all.push_back(Sibling{
        .table = "CDTX",
        .title = "Respuestas de la Ficha Técnica",
        .formTitle = "Respuesta",
        .names = {{"QVCO9:BRWCDTX", Opens::List}, {"QVCO9:FRMCDTX", Opens::Form}},
        .columns = {{"Elemento", "CLASE_DOTA", 12},
                    {"Política", "POLITICA", 12},
                    {"Pregunta", "PREGUNTA", 8},
                    {"Texto", "TEXTO", 30},
                    {"Valor", "VALOR", 12},
                    {"Fecha", "FECHA", 10}},
        .tabs = {byCode("Por Elemento", "CLASE_DOTA", "Elemento:")},
        .fields = {field("Elemento:", "CLASE_DOTA").isRequired().lookupIn("QVCO9:BRWCDT", {"DESCRIPCION"}),
                   field("Política:", "POLITICA").isRequired().lookupIn("QVCO9:BRWPLX", {"NOMBRE"}),
                   field("Pregunta:", "PREGUNTA"), field("Texto:", "TEXTO"), field("Valor:", "VALOR"),
                   field("Fecha:", "FECHA"), memo("Memo:", "MEMOS", 4)},
        .check =
            [](Context& ctx, const Values& row) {
                const TableAccess& cdtx = tableAccess("CDTX");
                // Counts the questions with this policy and this number. If the policy has
                // questions 1 to 4, an answer to question 7 finds 0 rows and is refused; question
                // 3 finds one and passes. Testing the policy alone would let answers in to
                // questions nobody asked.
                auto question =
                    ctx.db().single(Sql{"SELECT COUNT(*) FROM PLX WHERE POLITICA = "}
                                    << db::asText(row[cdtx.column("POLITICA")])
                                    << " AND PREGUNTA = " << db::asInteger(row[cdtx.column("PREGUNTA")]));
                return db::asInteger(question) == 0 ? std::string{"La política no tiene esa pregunta."}
                                                    : std::string{};
            },
    });
    // A policy is spread over several rows, one for each question. The reference therefore matches
    // POLITICA and PREGUNTA: question 2 can be deleted while question 1 of the same policy has
    // answers. TIPO has no separate stored list, so the words shown, such as "Long", are the data;
    // rewording an item would leave existing rows with a value the list no longer offers.
    all.push_back(Sibling{
        .table = "PLX",
        .title = "Preguntas de las Políticas",
        .formTitle = "Pregunta",
        .names = {{"QVCO9:BRWPLX", Opens::List}, {"QVCO9:FRMPLX", Opens::Form}},
        .columns = {{"Política", "POLITICA", 12},
                    {"Pregunta", "PREGUNTA", 8},
                    {"Texto", "NOMBRE", 40},
                    {"Tipo", "TIPO", 8}},
        .tabs = {byCode("Por Política", "POLITICA", "Política:"), byDescription("NOMBRE", "Por Texto")},
        .fields = {field("Política:", "POLITICA").isRequired(), field("Pregunta:", "PREGUNTA"),
                   field("Texto:", "NOMBRE").isRequired(),
                   drop("Tipo de Valor:", "TIPO", {"String", "Long", "Real", "Fecha", "Memo"})},
        .references = {Reference{
            "CDTX", {{"POLITICA", "POLITICA", {}}, {"PREGUNTA", "PREGUNTA", {}}}, "respuestas de elementos"}},
    });

    // ---- rules and assignments (QVCO9) ----
    all.push_back(Sibling{
        .table = "DRS",
        .title = "Reglas por Estructura",
        .formTitle = "Regla por Estructura",
        .names = {{"QVCO9:BRWDRS", Opens::List}, {"QVCO9:FRMDRS", Opens::Form}},
        .columns = {{"Elemento", "CLASE_DOTA", 12},
                    {"Estructura", "INDICE", 14},
                    {"Código", "CODINDICE", 14},
                    {"Días Mín.", "DIA_MIN", 9},
                    {"Tope", "TOP_SLR", 9},
                    {"Periodicidad", "PERIODICIDAD", 10}},
        .tabs = {byCode("Por Elemento", "CLASE_DOTA", "Elemento:"),
                 byCode("Por Código", "CODINDICE", "Código:")},
        .fields = {field("Elemento:", "CLASE_DOTA").isRequired().lookupIn("QVCO9:BRWCDT", {"DESCRIPCION"}),
                   field("Estructura:", "INDICE").isRequired().lookupIn("HUNO0:BRWDTR", {"DESCRIPCION"}),
                   field("Código:", "CODINDICE").isRequired().structureCode("=INDICE"),
                   field("Días Mínimos para Tener Derecho:", "DIA_MIN"),
                   field("Tope Salarial Maximo:", "TOP_SLR"),
                   check("Manejo por Nro de Salarios Minimos ?", "INDNROSALMIN", "1", "0"),
                   field("Periodicidad (días):", "PERIODICIDAD"),
                   field("Fecha de Ultima Entrega:", "ULT_ETG").isReadOnly()},
    });
    // Kept in a variable because a second, narrower list is derived from it below. The "Nombre"
    // column reads EMPLEADO again and shows the employee's APELLIDO and NOMBRE from EMP in its
    // place. The company field names "COMPANIA" as the column to take, because this table calls
    // its own column CDGCIA.
    Sibling assignments{
        .table = "DTE",
        .title = "Asignación de Elementos a Empleados",
        .formTitle = "Asignación",
        .names = {{"QVCO9:BRWDTE", Opens::List}, {"QVCO9:FRMDTE", Opens::Form}},
        .columns = {{"Empleado", "EMPLEADO", 12},
                    ListColumn{"Nombre", "EMPLEADO", 30}.describe("EMP", {"APELLIDO", "NOMBRE"}),
                    {"Elemento", "CLASE_DOTA", 12},
                    {"Talla", "TALLA", 6},
                    {"Cantidad", "CANTIDAD", 9},
                    {"Estado", "ESTADO", 6}},
        .tabs = {byCode("Por Empleado", "EMPLEADO", "Empleado:"),
                 byCode("Por Elemento", "CLASE_DOTA", "Elemento:")},
        .fields = {field("Empleado:", "EMPLEADO").isRequired().lookupIn("CO2:SLCEMP", {"APELLIDO", "NOMBRE"}),
                   field("Elemento:", "CLASE_DOTA").isRequired().lookupIn("QVCO9:BRWCDT", {"DESCRIPCION"}),
                   field("Talla:", "TALLA"), field("Cantidad:", "CANTIDAD"),
                   check("Activa", "ESTADO", "1", "0"),
                   field("Fecha de Estado:", "FECHA_ESTADO").startsToday(),
                   field("Fecha de Ultima Entrega:", "ULT_ETG").isReadOnly(),
                   field("Compañía:", "CDGCIA").lookupIn("HUNO0:BRWEPR", {"NOMBRE"}, "COMPANIA"),
                   field("Contrato:", "NROCONTRATO"), memo("Observación:", "OBSERVACION", 3)},
        .prime =
            [](Context& ctx, Values& row, const Arguments&) {
                const TableAccess& dte = tableAccess("DTE");
                // A company that is already given stays; a blank one becomes the user's company.
                if (values::clip(db::asText(row[dte.column("CDGCIA")])).empty())
                    row[dte.column("CDGCIA")] = ctx.suiteGlo().ciausr;
                // Zero is taken as "no quantity given", so a new assignment starts at 1. A
                // quantity primed by the caller, say 3, is kept.
                if (db::asReal(row[dte.column("CANTIDAD")]) == 0) row[dte.column("CANTIDAD")] = 1.0;
            },
    };
    // Stores a copy, so the full list and its form are settled here and the changes below affect
    // the second declaration alone.
    all.push_back(assignments);
    // The assignments of the employees who hold one structure code (the call's text) of the
    // kind in GLO:INDICE.
    assignments.title = "Asignaciones de la Estructura";
    // The names are replaced, not extended: declarationOf() finds a declaration by name, so a name
    // left in both would be ambiguous. No form name is given here; the form of the assignments
    // belongs to the first declaration.
    assignments.names = {{"QVCO9:BRWDTEESTRUC", Opens::List}};
    // Returns a condition on DTE, not a full query. The kind comes from GLO:INDICE and the code
    // from the first argument, so the caller has to set the one and pass the other before opening
    // the list.
    assignments.range = [](Context& ctx, const Arguments& arguments) {
        std::string column = employeeColumnOf(ctx.suiteGlo().indice);
        std::string code = arguments.empty() ? std::string{} : std::string{values::clip(arguments[0])};
        // A kind with no matching employee column must show no rows. A condition that is false for
        // any row does that; an empty condition could let the assignments of other employees
        // through.
        if (column.empty()) return Sql{"1 = 0"};
        // DTE does not hold the structure code, so the rows are found through the employees. If
        // the kind maps to CCOSTO and the code is 100, the condition reads EMPLEADO IN (SELECT
        // EMPLEADO FROM EMP WHERE CCOSTO = 100). The column goes through Sql::identifier because
        // it is a name in the statement, while the code is added as a value. With no argument the
        // code compared is empty.
        return Sql{"EMPLEADO IN (SELECT EMPLEADO FROM EMP WHERE "} << Sql::identifier(column) << " = " << code
                                                                   << ")";
    };
    // Reads the same two sources as the range, so the caption agrees with the rows shown: kind
    // "Ccosto" and argument "100" give " Ccosto 100". The leading blank sets the text apart from
    // whatever precedes it.
    assignments.caption = [](Context& ctx, const Arguments& arguments) {
        return " " + std::string{values::clip(ctx.suiteGlo().indice)} + " " +
               (arguments.empty() ? std::string{} : std::string{values::clip(arguments[0])});
    };
    // The second declaration keeps the columns, tabs, fields and prime of the first; its title,
    // names, range and caption are its own.
    all.push_back(assignments);

    // ---- the administrative structure, companies and catalogues (HUNO0, QVCOMUN) ----
    all.push_back(Sibling{
        .table = "DTR",
        .title = "Tablas de Estructura Administrativa",
        .formTitle = "Estructura",
        .names = {{"HUNO0:BRWDTR", Opens::List}, {"HUNO0:FRMDTR", Opens::Form}},
        .columns = {{"Estructura", "INDICE", 16},
                    {"Descripción", "DESCRIPCION", 30},
                    {"Por Compañía", "INDPORCIA", 8},
                    {"Etiqueta", "ETIQUETA", 30}},
        .tabs = {byCode("Por Estructura", "INDICE", "Estructura:"), byDescription()},
        .fields = {field("Estructura:", "INDICE").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired(),
                   yesNo("Códigos por Compañía", "INDPORCIA"), field("Etiqueta:", "ETIQUETA")},
        .children = {{"C&ódigos", "HUNO0:BRWDTS", {{"INDICE", "INDICE", {}}}},
                     {"Códigos por C&ompañía", "HUNO0:BRWDTX", {{"INDICE", "INDICE", {}}}}},
        .references = {usedBy("TRC", "INDICE", "compañías que la usan"), usedBy("DTS", "INDICE", "códigos"),
                       usedBy("DTX", "INDICE", "códigos por compañía"),
                       usedBy("DRS", "INDICE", "reglas por estructura")},
    });
    // Records which structure kinds a company uses, with a description of its own for each. The
    // list follows the user's company. DTR counts these rows among its references, so a kind is
    // not deleted while a company still uses it.
    all.push_back(Sibling{
        .table = "TRC",
        .title = "Estructura Administrativa de la Compañía",
        .formTitle = "Estructura de la Compañía",
        .names = {{"HUNO0:BRWTRC", Opens::List}, {"HUNO0:FRMTRC", Opens::Form}},
        .columns = {{"Compañía", "COMPANIA", 8},
                    {"Estructura", "INDICE", 16},
                    {"Descripción", "DESCRIPCION", 40}},
        .tabs = {byCode("Por Estructura", "INDICE", "Estructura:")},
        .fields = {field("Compañía:", "COMPANIA").isRequired().lookupIn("HUNO0:BRWEPR", {"NOMBRE"}),
                   field("Estructura:", "INDICE").isRequired().lookupIn("HUNO0:BRWDTR", {"DESCRIPCION"}),
                   field("Descripción:", "DESCRIPCION")},
        .scopes = {company()},
    });
    // Two names open the same list. HUNO0:SLCDTS is the one that Field::structureCode() sets as
    // its lookup, so it must stay here, together with the columns CODIGO and DESCRIPCION that the
    // lookup uses. The reference links columns of different names: CODINDICE of a rule equals
    // CODIGO here, and INDICE must match as well, since the same code may exist under another
    // kind.
    Sibling codes{
        .table = "DTS",
        .title = "Códigos de Estructura",
        .formTitle = "Código de Estructura",
        .names = {{"HUNO0:BRWDTS", Opens::List},
                  {"HUNO0:SLCDTS", Opens::List},
                  {"HUNO0:FRMDTS", Opens::Form}},
        .columns = {{"Estructura", "INDICE", 14},
                    {"Código", "CODIGO", 14},
                    {"Descripción", "DESCRIPCION", 40}},
        .tabs = {byCode("Por Código", "CODIGO", "Código:"), byDescription()},
        .fields = {field("Estructura:", "INDICE").isRequired().lookupIn("HUNO0:BRWDTR", {"DESCRIPCION"}),
                   field("Código:", "CODIGO").isRequired(), field("Descripción:", "DESCRIPCION").isRequired(),
                   field("Empresa:", "EMPRESA"), field("NIT:", "NIT"), field("Logo:", "LOGO"),
                   field("Centro de Costo Equivalente:", "CCO_EQV")},
        .references = {Reference{
            "DRS", {{"INDICE", "INDICE", {}}, {"CODINDICE", "CODIGO", {}}}, "reglas por estructura"}},
        .scopes = {structureKind()},
    };
    // Stores the shared codes (DTS) as a copy; the lines below turn the variable into the
    // declaration of the codes kept per company (DTX), which inherits its columns and tabs.
    all.push_back(codes);
    // Both tables must keep the columns named in the inherited list, tabs and fields; a column
    // added to the DTS declaration above appears here too, and problems() reports it if DTX lacks
    // it.
    codes.table = "DTX";
    codes.title = "Códigos de Estructura por Compañía";
    // Replaces the three names, so that each table is opened by its own.
    codes.names = {
        {"HUNO0:BRWDTX", Opens::List}, {"HUNO0:SLCDTX", Opens::List}, {"HUNO0:FRMDTX", Opens::Form}};
    // Puts the company third, after INDICE and CODIGO. The offset counts on those two being the
    // first fields of the DTS declaration; if they are reordered or one is removed, the company
    // lands elsewhere in the form.
    codes.fields.insert(codes.fields.begin() + 2,
                        field("Compañía:", "COMPANIA").isRequired().lookupIn("HUNO0:BRWEPR", {"NOMBRE"}));
    // The links name kind and code but no company, so a rule on kind "Ccosto" and code "10" holds
    // back the deletion of code "10" in whichever company's row it appears.
    codes.references = {
        Reference{"DRS", {{"INDICE", "INDICE", {}}, {"CODINDICE", "CODIGO", {}}}, "reglas por estructura"}};
    // Both scopes apply at once: the rows of the kind in GLO:INDICE that belong to the user's
    // company. A blank in one of them drops that limit and leaves the other in force.
    codes.scopes = {structureKind(), company()};
    all.push_back(codes);
    // Deletion is held back by employees, users and structures of the company, each matched by
    // COMPANIA. This list carries no company scope, so a user can pick another company from the
    // lookups that open it.
    all.push_back(Sibling{
        .table = "EPR",
        .title = "Datos de la Empresa",
        .formTitle = "Compañía",
        .names = {{"HUNO0:BRWEPR", Opens::List}, {"HUNO0:FRMEPR", Opens::Form}},
        .columns = {{"Compañía", "COMPANIA", 8},
                    {"Nombre", "NOMBRE", 40},
                    {"NIT", "NIT", 14},
                    {"Ciudad", "CIUDAD", 10}},
        .tabs = {byCode("Por Compañía", "COMPANIA", "Compañía:"), byDescription("NOMBRE", "Por Nombre")},
        .fields = {field("Compañía:", "COMPANIA").isRequired(), field("Nombre:", "NOMBRE").isRequired(),
                   field("NIT:", "NIT"), field("Ciudad:", "CIUDAD").lookupIn("HUNO0:BRWCIU", {"NOMBRE"})},
        .references = {usedBy("EMP", "COMPANIA", "empleados"), usedBy("USU", "COMPANIA", "usuarios"),
                       usedBy("TRC", "COMPANIA", "estructuras de la compañía")},
        // The user's company (the first one made, on a database that had none) gives its name and
        // tax number to every option from now on, as the suite does when its company changes.
        .saved =
            [](Context& ctx, const Values& row) {
                // Runs after a completed insert or change, and so for companies other than the
                // active one too; the comparison further down tells them apart.
                const TableAccess& epr = tableAccess("EPR");
                std::string code{values::clip(db::asText(row[epr.column("COMPANIA")]))};
                Glo& glo = ctx.suiteGlo();
                // Just the blank values are filled. On a database without companies, saving "01"
                // makes "01" the company of the user, of the suite and of the BRF group. Later,
                // saving "02" finds the three filled and changes none of them.
                if (values::clip(glo.ciausr).empty()) glo.ciausr = code;
                if (values::clip(glo.compania).empty()) glo.compania = code;
                if (values::clip(ctx.brf.compania).empty()) ctx.brf.compania = code;
                // Must come after the lines that fill the blanks: tested before them, the first
                // company would differ from a blank GLO:COMPANIA and its name would not be taken.
                // With "01" active, saving "02" stops here and leaves the name and tax number of
                // "01" in place.
                if (values::clip(glo.compania) != code) return;
                // Reached for the active company alone, also when it is edited later, so a
                // corrected name or NIT shows at once without opening the suite again.
                glo.empresa = std::string{values::clip(db::asText(row[epr.column("NOMBRE")]))};
                glo.nit = std::string{values::clip(db::asText(row[epr.column("NIT")]))};
            },
    });
    // The lookup of the company form opens this list by HUNO0:BRWCIU and shows NOMBRE beside the
    // code. The reference back to EPR keeps a city while a company names it.
    all.push_back(Sibling{
        .table = "CIU",
        .title = "Ciudades",
        .formTitle = "Ciudad",
        .names = {{"HUNO0:BRWCIU", Opens::List}, {"HUNO0:FRMCIU", Opens::Form}},
        .columns = {{"Ciudad", "CIUDAD", 10}, {"Nombre", "NOMBRE", 40}},
        .tabs = {byCode("Por Ciudad", "CIUDAD", "Ciudad:"), byDescription("NOMBRE", "Por Nombre")},
        .fields = {field("Ciudad:", "CIUDAD").isRequired(), field("Nombre:", "NOMBRE").isRequired()},
        .references = {usedBy("EPR", "CIUDAD", "compañías")},
    });
    // The trades of the employees. The lookup in the employee form names no column to take, so it
    // takes the one with the same name; OFICIO has to be called alike in both tables for that to
    // work.
    all.push_back(Sibling{
        .table = "OFI",
        .title = "Oficios",
        .formTitle = "Oficio",
        .names = {{"COMUN:BRWOFI", Opens::List}, {"COMUN:FRMOFI", Opens::Form}},
        .columns = {{"Oficio", "OFICIO", 12}, {"Descripción", "DESCRIPCION", 50}},
        .tabs = {byCode("Por Oficio", "OFICIO", "Oficio:"), byDescription()},
        .fields = {field("Oficio:", "OFICIO").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired()},
        .references = {usedBy("EMP", "OFICIO", "empleados")},
    });
    // Built like the trades: the employee form looks CCOSTO up here, and a cost centre stays while
    // an employee has it.
    all.push_back(Sibling{
        .table = "CCO",
        .title = "Centros de Costo",
        .formTitle = "Centro de Costo",
        .names = {{"COMUN:BRWCCO", Opens::List}, {"COMUN:FRMCCO", Opens::Form}},
        .columns = {{"Centro de Costo", "CCOSTO", 14}, {"Descripción", "DESCRIPCION", 50}},
        .tabs = {byCode("Por Centro de Costo", "CCOSTO", "Centro de Costo:"), byDescription()},
        .fields = {field("Centro de Costo:", "CCOSTO").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired()},
        .references = {usedBy("EMP", "CCOSTO", "empleados")},
    });

    // ---- employees, salaries and payroll values (QVCO5, QVCO2, QVNOM, QVC03) ----
    all.push_back(Sibling{
        .table = "EMP",
        .title = "Empleados",
        .formTitle = "Empleado",
        .names = {{"QVCO5:BRWEMP", Opens::List}, {"CO2:SLCEMP", Opens::List}, {"QVCO5:FRMEMP", Opens::Form}},
        .columns = {{"Empleado", "EMPLEADO", 12},
                    {"Apellidos", "APELLIDO", 24},
                    {"Nombres", "NOMBRE", 20},
                    {"Estado", "ESTADO", 6},
                    {"Centro de Costo", "CCOSTO", 12},
                    {"Oficio", "OFICIO", 12}},
        .tabs = {byCode("Por Empleado", "EMPLEADO", "Empleado:"), byDescription("APELLIDO", "Por Apellido"),
                 byCode("Por Documento", "DOCTO_IDENT", "Documento:")},
        .fields = {field("Empleado:", "EMPLEADO").isRequired(),
                   field("Apellidos:", "APELLIDO").isRequired(),
                   field("Nombres:", "NOMBRE"),
                   drop("Sexo:", "SEXO", {"Masculino", "Femenino"}, {"M", "F"}),
                   field("Documento:", "DOCTO_IDENT"),
                   field("Compañía:", "COMPANIA").isRequired().lookupIn("HUNO0:BRWEPR", {"NOMBRE"}),
                   field("Fecha de Ingreso:", "F_INGRESO"),
                   field("Fecha de Antigüedad:", "F_ANTIGUEDAD"),
                   drop("Estado:", "ESTADO", {"Activo", "Retirado"}, {"", "R"}),
                   field("Fecha de Retiro:", "F_RETIRO"),
                   field("Tipo de Nómina:", "TIPO_NOM").lookupIn("QVNOM:BRWTNM", {"DESCRIPCION"}),
                   field("Clase de Nómina:", "CLASE_NOM"),
                   field("Tipo de Contrato:", "TP_CONTR"),
                   field("Jornada:", "JORNADA"),
                   field("Horas por Jornada:", "N_HRS_P"),
                   field("Clase:", "CLASE"),
                   field("Oficio:", "OFICIO").lookupIn("COMUN:BRWOFI", {"DESCRIPCION"}),
                   field("Centro de Costo:", "CCOSTO").lookupIn("COMUN:BRWCCO", {"DESCRIPCION"}),
                   field("Área:", "AREA"),
                   field("Departamento:", "DPTO"),
                   field("Grupo:", "GRUPO"),
                   field("Subgrupo:", "SUBGRUPO"),
                   field("Ubicación:", "UBICACION"),
                   field("Nivel:", "NIVEL"),
                   field("Sección:", "SECCION"),
                   field("Sucursal:", "SUC_CIA"),
                   field("División:", "DIVISION"),
                   field("Subdivisión:", "SUBDIVISION"),
                   field("Proyecto:", "PROYECTO"),
                   field("Clase de Empleado:", "CLASE_EMP"),
                   field("Relación Laboral:", "REL_LABORAL"),
                   field("Relación Sindical:", "REL_SINDICAL"),
                   field("Tercero:", "TERCERO")},
        .children = {{"&Historia Salarial", "QVCO5:BRWHSL", {{"EMPLEADO", "EMPLEADO", {}}}},
                     {"&Empleos Anteriores", "QVCO5:BRWEMR", {{"EMPLEADO", "EMPLEADO", {}}}}},
        .references = {usedBy("DTE", "EMPLEADO", "asignaciones de elementos"),
                       usedBy("DLE", "EMPLEADO", "líneas de entrega"),
                       usedBy("HSL", "EMPLEADO", "salarios de su historia salarial"),
                       usedBy("EMR", "EMPLEADO", "empleos anteriores")},
        .prime =
            [](Context& ctx, Values& row, const Arguments&) {
                const TableAccess& emp = tableAccess("EMP");
                // A new employee starts in the user's company, unless the caller has already
                // primed one.
                if (values::clip(db::asText(row[emp.column("COMPANIA")])).empty())
                    row[emp.column("COMPANIA")] = ctx.suiteGlo().ciausr;
                // The employee form offers "M" and "F" alone, so the default must be one of these;
                // the "U" used for elements is not an item of this drop list.
                if (values::clip(db::asText(row[emp.column("SEXO")])).empty())
                    row[emp.column("SEXO")] = std::string{"M"};
            },
        .check =
            [](Context&, const Values& row) {
                const TableAccess& emp = tableAccess("EMP");
                // ESTADO stores an empty text for "Activo" and "R" for "Retirado", so a blank
                // state means an active employee, not a missing value.
                bool retired = db::asText(row[emp.column("ESTADO")]) == "R";
                // Retirement requires its date, but not the other way round: an active employee
                // who has a retirement date is accepted.
                if (retired && db::asDate(row[emp.column("F_RETIRO")]).isNull())
                    return std::string{"Un empleado retirado debe tener su fecha de retiro."};
                return std::string{};
            },
    });
    // Opened from an employee's "Historia Salarial" button, the list holds that employee's
    // salaries and a new one takes the same EMPLEADO. An employee with rows here is not deleted,
    // because EMP lists HSL as a reference and does not own it.
    all.push_back(Sibling{
        .table = "HSL",
        .title = "Historia Salarial",
        .formTitle = "Salario",
        .names = {{"QVCO5:BRWHSL", Opens::List}, {"QVCO5:FRMHSL", Opens::Form}},
        .columns = {{"Empleado", "EMPLEADO", 12},
                    {"Desde", "FECHA", 10},
                    {"Salario", "VALOR", 14},
                    {"Factor", "TEXTO1", 8}},
        .tabs = {byCode("Por Empleado", "EMPLEADO", "Empleado:")},
        .fields = {field("Empleado:", "EMPLEADO").isRequired().lookupIn("CO2:SLCEMP", {"APELLIDO", "NOMBRE"}),
                   field("Desde:", "FECHA").isRequired(), field("Salario:", "VALOR"),
                   field("Código del Factor:", "TEXTO1"), field("Segundo Código:", "IND2"),
                   field("Tercer Código:", "IND1")},
    });
    // F_ANTIGUEDAD and F_RETIRO are also columns of EMP, but in this table they bound one earlier
    // employment. Both are required, so the comparison below has two dates to work with.
    all.push_back(Sibling{
        .table = "EMR",
        .title = "Empleos Anteriores",
        .formTitle = "Empleo Anterior",
        .names = {{"QVCO5:BRWEMR", Opens::List}, {"QVCO5:FRMEMR", Opens::Form}},
        .columns = {{"Empleado", "EMPLEADO", 12}, {"Desde", "F_ANTIGUEDAD", 10}, {"Hasta", "F_RETIRO", 10}},
        .tabs = {byCode("Por Empleado", "EMPLEADO", "Empleado:")},
        .fields = {field("Empleado:", "EMPLEADO").isRequired().lookupIn("CO2:SLCEMP", {"APELLIDO", "NOMBRE"}),
                   field("Desde:", "F_ANTIGUEDAD").isRequired(), field("Hasta:", "F_RETIRO").isRequired()},
        .check =
            [](Context&, const Values& row) {
                const TableAccess& emr = tableAccess("EMR");
                // The comparison is strict, so an employment that starts and ends on the same day
                // is accepted; one from day 10 to day 9 is refused.
                if (db::asDate(row[emr.column("F_RETIRO")]) < db::asDate(row[emr.column("F_ANTIGUEDAD")]))
                    return std::string{"El empleo no puede terminar antes de empezar."};
                return std::string{};
            },
    });
    // The form's captions tell what the list's "Factor 1" to "Factor 3" are: FACTOR1 is a
    // multiplier, FACTOR2 and FACTOR3 are divisors. Keep both sets of captions on the same
    // columns. A type stays while an employee's TIPO_NOM names it.
    all.push_back(Sibling{
        .table = "TNM",
        .title = "Tipos de Nómina",
        .formTitle = "Tipo de Nómina",
        .names = {{"QVNOM:BRWTNM", Opens::List}, {"QVNOM:FRMTNM", Opens::Form}},
        .columns = {{"Tipo", "TIPO_NOM", 6},
                    {"Descripción", "DESCRIPCION", 30},
                    {"Factor 1", "FACTOR1", 10},
                    {"Factor 2", "FACTOR2", 10},
                    {"Factor 3", "FACTOR3", 10}},
        .tabs = {byCode("Por Tipo", "TIPO_NOM", "Tipo:")},
        .fields = {field("Tipo de Nómina:", "TIPO_NOM").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired(), field("Multiplicador:", "FACTOR1"),
                   field("Divisor:", "FACTOR2"), field("Segundo Divisor:", "FACTOR3")},
        .references = {usedBy("EMP", "TIPO_NOM", "empleados")},
    });
    // A legal value is found by year and concept, so both are required: the same concept is
    // entered again for another year, and the earlier year's row keeps its value. The tab moves by
    // year.
    all.push_back(Sibling{
        .table = "ESSO",
        .title = "Valores Legales por Año",
        .formTitle = "Valor Legal",
        .names = {{"QVNOM:BRWESSO", Opens::List}, {"QVNOM:FRMESSO", Opens::Form}},
        .columns = {{"Año", "ANO", 6}, {"Concepto", "CONCEPTO", 20}, {"Valor", "VALOR", 14}},
        .tabs = {byCode("Por Año", "ANO", "Año:")},
        .fields = {field("Año:", "ANO").isRequired(), field("Concepto:", "CONCEPTO").isRequired(),
                   field("Valor:", "VALOR")},
    });
    // The minimum salaries by company: legal, the company's own and the convention's. There is no
    // tab, so the declaration sets no order and offers no entry to search by. There is no company
    // scope either, so the list is not narrowed to the user's company.
    all.push_back(Sibling{
        .table = "VSY",
        .title = "Variables del Sistema",
        .formTitle = "Variables del Sistema",
        .names = {{"CO3:BRWVSY", Opens::List}, {"CO3:FRMVSY", Opens::Form}},
        .columns = {{"Compañía", "COMPANIA", 8},
                    {"Salario Mínimo Legal", "SAL_MIN_LEGA", 16},
                    {"Salario Mínimo Empresa", "SAL_MIN_EMPR", 16},
                    {"Salario Mínimo Convención", "SAL_MIN_CONV", 16}},
        .fields = {field("Compañía:", "COMPANIA").isRequired().lookupIn("HUNO0:BRWEPR", {"NOMBRE"}),
                   field("Salario Mínimo Legal:", "SAL_MIN_LEGA"),
                   field("Salario Mínimo de la Empresa:", "SAL_MIN_EMPR"),
                   field("Salario Mínimo de la Convención:", "SAL_MIN_CONV")},
    });
    // VALOR holds both text and numbers, and TIPO says which of the two a row is. The check below
    // keeps the two in step.
    all.push_back(Sibling{
        .table = "VSV",
        .title = "Variables de Usuario",
        .formTitle = "Variable",
        .names = {{"QVCSG:BRWVSV", Opens::List}, {"QVCSG:FRMVSV", Opens::Form}},
        .columns = {{"Variable", "IDVARIABLE", 24},
                    {"Descripción", "DESCRIPCION", 36},
                    {"Valor", "VALOR", 20}},
        .tabs = {byCode("Por Variable", "IDVARIABLE", "Variable:"), byDescription()},
        .fields = {field("Variable:", "IDVARIABLE").isRequired(), field("Descripción:", "DESCRIPCION"),
                   drop("Tipo:", "TIPO", {"Alfanumerica", "Numerica"}), field("Valor:", "VALOR")},
        .check =
            [](Context&, const Values& row) {
                const TableAccess& vsv = tableAccess("VSV");
                std::string value{values::clip(db::asText(row[vsv.column("VALOR")]))};
                // TIPO stores the word shown, so this test has to be spelled as the drop list's
                // item; a change in one without the other would switch the rule off. The
                // characters let through are digits, minus, point and comma: "1.234,5" passes and
                // "12 kg" is refused. A blank value passes, as there is no character to object to.
                // Variables of type "Alfanumerica" are not tested.
                if (db::asText(row[vsv.column("TIPO")]) == "Numerica" &&
                    value.find_first_not_of("-0123456789.,") != std::string::npos)
                    return std::string{"Una variable numérica lleva un número."};
                return std::string{};
            },
    });
    // The caller takes the period from the record buffer, so the highlighted row stays there even
    // when the list is closed without a choice. ESTADO stores "1" for a closed period and an empty
    // text for an open one. Without tabs, the declaration sets no order.
    all.push_back(Sibling{
        .table = "CPDT",
        .title = "Calendario de Entregas",
        .formTitle = "Periodo de Entrega",
        .names = {{"QV2DT:SLCCPDT", Opens::List}, {"QV2DT:FRMCPDT", Opens::Form}},
        .columns = {{"Desde", "F_INI", 12}, {"Hasta", "F_FIN", 12}, {"Cerrado", "ESTADO", 8}},
        .fields = {field("Desde:", "F_INI").isRequired(), field("Hasta:", "F_FIN").isRequired(),
                   check("Periodo Cerrado", "ESTADO", "1", "")},
        .leavesHighlighted = true,
        .check =
            [](Context& ctx, const Values& row) {
                const TableAccess& cpdt = tableAccess("CPDT");
                values::Date from = db::asDate(row[cpdt.column("F_INI")]),
                             to = db::asDate(row[cpdt.column("F_FIN")]);
                // Tested before the overlap, because the query below assumes that the period
                // starts no later than it ends. A period of a single day is accepted.
                if (to < from) return std::string{"El periodo no puede terminar antes de empezar."};
                // Two periods cross when each starts no later than the other ends. With days 1 to
                // 15 on the calendar, 10 to 20 crosses it (1 <= 20 and 15 >= 10), while 16 to 30
                // does not (15 >= 16 is false). Sharing one day counts as crossing, so 15 to 20 is
                // refused. The condition F_INI <> from leaves out the row with the same start,
                // which is the row itself when a change keeps its start date.
                auto overlapping =
                    ctx.db().single(Sql{"SELECT COUNT(*) FROM CPDT WHERE F_INI <> "}
                                    << from << " AND F_INI <= " << to << " AND F_FIN >= " << from);
                if (db::asInteger(overlapping) > 0)
                    return std::string{"El periodo se cruza con otro del calendario."};
                return std::string{};
            },
    });

    // ---- users, rights and help (BRF55, WHA) ----
    all.push_back(Sibling{
        .table = "USU",
        .title = "Usuarios",
        .formTitle = "Usuario",
        .names = {{"BRF55:BRWUSU", Opens::List}, {"BRF55:FRMUSU", Opens::Form}},
        .columns = {{"Usuario", "USUARIO", 12},
                    {"Nombre", "NOMBRE", 36},
                    {"Grupo", "GRUPO", 10},
                    {"Compañía", "COMPANIA", 8}},
        .tabs = {byCode("Por Usuario", "USUARIO", "Usuario:"), byDescription("NOMBRE", "Por Nombre")},
        .fields = {field("Usuario:", "USUARIO").isRequired(), field("Nombre:", "NOMBRE").isRequired(),
                   field("Grupo:", "GRUPO").lookupIn("BRF55:BRWGRU", {"DESCRIPCION"}),
                   field("Compañía:", "COMPANIA").lookupIn("HUNO0:BRWEPR", {"NOMBRE"})},
        .children = {{"&Derechos", "BRF55:BRWPRM", {{"TIPO", {}, "U"}, {"CODIGO", "USUARIO", {}}}}},
        .references = {Reference{"PRM", {{"TIPO", {}, "U"}, {"CODIGO", "USUARIO", {}}}, "derechos"}},
    });
    // Rights of users and of groups share the table PRM, so a link on the code alone would mix
    // them. The constant "G" in TIPO keeps them apart: group "10" reaches the rows with TIPO "G"
    // and CODIGO "10", not those of a user called "10", which have "U". The button and the
    // reference need the same pair of links, so that the rights shown are the ones that hold back
    // a deletion.
    all.push_back(Sibling{
        .table = "GRU",
        .title = "Grupos de Usuarios",
        .formTitle = "Grupo",
        .names = {{"BRF55:BRWGRU", Opens::List}, {"BRF55:FRMGRU", Opens::Form}},
        .columns = {{"Grupo", "GRUPO", 10}, {"Descripción", "DESCRIPCION", 40}},
        .tabs = {byCode("Por Grupo", "GRUPO", "Grupo:")},
        .fields = {field("Grupo:", "GRUPO").isRequired(), field("Descripción:", "DESCRIPCION")},
        .children = {{"&Derechos", "BRF55:BRWPRM", {{"TIPO", {}, "G"}, {"CODIGO", "GRUPO", {}}}}},
        .references = {usedBy("USU", "GRUPO", "usuarios"),
                       Reference{"PRM", {{"TIPO", {}, "G"}, {"CODIGO", "GRUPO", {}}}, "derechos"}},
    });
    // CODIGO is a user or a group depending on TIPO, so the field is typed and has no fixed
    // lookup. The stored "U" and "G" must match the constants in the links of the USU and GRU
    // declarations, or the rights would not show under their owner.
    all.push_back(Sibling{
        .table = "PRM",
        .title = "Derechos",
        .formTitle = "Derecho",
        .names = {{"BRF55:BRWPRM", Opens::List}, {"BRF55:FRMPRM", Opens::Form}},
        .columns = {{"Aplicación", "APLICACION", 8},
                    {"Clave", "CLAVE", 24},
                    {"Tipo", "TIPO", 4},
                    {"Código", "CODIGO", 12},
                    {"Agregar", "A_ADI", 6},
                    {"Cambiar", "A_MOD", 6},
                    {"Borrar", "A_BOR", 6},
                    {"Ver", "A_VERONLY", 6}},
        .tabs = {byCode("Por Clave", "CLAVE", "Clave:")},
        .fields = {field("Aplicación:", "APLICACION").isRequired(), field("Clave:", "CLAVE").isRequired(),
                   drop("Tipo:", "TIPO", {"Usuario", "Grupo"}, {"U", "G"}),
                   field("Código:", "CODIGO").isRequired(), yesNo("Puede Agregar", "A_ADI"),
                   yesNo("Puede Cambiar", "A_MOD"), yesNo("Puede Borrar", "A_BOR"),
                   yesNo("Puede Consultar", "A_VERONLY")},
        .prime =
            [](Context& ctx, Values& row, const Arguments&) {
                const TableAccess& prm = tableAccess("PRM");
                // A blank application is filled with the one that is running; an application
                // already given stays.
                if (values::clip(db::asText(row[prm.column("APLICACION")])).empty())
                    row[prm.column("APLICACION")] = ctx.brf.aplicacion;
                // A blank type becomes "U"; a row that already holds "G" keeps it, so a right
                // primed for a group does not turn into a user's.
                if (values::clip(db::asText(row[prm.column("TIPO")])).empty())
                    row[prm.column("TIPO")] = std::string{"U"};
            },
    });
    // The table is AYD although the exported names end in THY; callers open it by those names, so
    // they are not to be made to match the table. The form requires APLICACION, which the list
    // does not show: two rows that look alike in the list may belong to different applications.
    all.push_back(Sibling{
        .table = "AYD",
        .title = "Registro de Ayudas",
        .formTitle = "Ayuda",
        .names = {{"WHA:BRWTHY", Opens::List}, {"WHA:FRMTHY", Opens::Form}},
        .columns = {{"Módulo", "MODULO", 8}, {"Clave", "CLAVE", 24}, {"Título", "TITULO", 40}},
        .tabs = {byCode("Por Clave", "CLAVE", "Clave:"), byDescription("TITULO", "Por Título")},
        .fields = {field("Aplicación:", "APLICACION").isRequired(), field("Módulo:", "MODULO").isRequired(),
                   field("Clave:", "CLAVE").isRequired(), field("Título:", "TITULO"),
                   memo("Texto:", "TEXTO", 8)},
    });

    // ---- the inventory (HUNO1, KORM1) ----
    Sibling warehouses{
        .table = "BDG",
        .title = "Bodegas",
        .formTitle = "Bodega",
        .names = {{"HUNO1:BRWBDG", Opens::List}, {"HUNO1:FRMBDG", Opens::Form}},
        .columns = {{"Compañía", "COMPANIA", 8}, {"Bodega", "BODEGA", 8}, {"Nombre", "NOMBRE", 40}},
        .tabs = {byCode("Por Bodega", "BODEGA", "Bodega:"), byDescription("NOMBRE", "Por Nombre")},
        .fields = {field("Compañía:", "COMPANIA").isRequired().lookupIn("HUNO0:BRWEPR", {"NOMBRE"}),
                   field("Bodega:", "BODEGA").isRequired(), field("Nombre:", "NOMBRE").isRequired()},
        .references =
            {Reference{
                 "SAI", {{"COMPANIA", "COMPANIA", {}}, {"BODEGA", "BODEGA", {}}}, "saldos de artículos"},
             Reference{"MVI", {{"COMPANIA", "COMPANIA", {}}, {"BODEGA", "BODEGA", {}}}, "movimientos"},
             Reference{
                 "CAI", {{"COMPANIA", "COMPANIA", {}}, {"BODEGA", "BODEGA", {}}}, "meses del calendario"}},
        .scopes = {company()},
    };
    // Stores a copy of the maintenance list, with its form and references, before the variable
    // becomes the chooser below.
    all.push_back(warehouses);
    // Choosing a warehouse makes it the one the inventory works with (GLO:BODEGA).
    warehouses.title = "Seleccionar Bodega";
    // The chooser needs a name of its own, because HUNO1:BRWBDG and HUNO1:FRMBDG stay with the
    // declaration already stored.
    warehouses.names = {{"HUNO1:WINSLCBDG", Opens::List}};
    // Without fields the rows are just listed. The references go as well, since they serve
    // deletions and this list makes none.
    warehouses.fields.clear();
    warehouses.references.clear();
    warehouses.readOnly = true;
    // Choosing is the purpose of this list even when it is opened from the menu, where no caller
    // waits for a row; without the flag there would be no Select button there and GLO:BODEGA could
    // not be set.
    warehouses.alwaysChooses = true;
    // Keeps the code alone. It stays meaningful because the inherited company scope lists the
    // user's warehouses, and the balances (SAI) are limited by the same company together with this
    // warehouse.
    warehouses.chosen = [](Context& ctx, const Values& row) {
        ctx.suiteGlo().bodega =
            std::string{values::clip(db::asText(row[tableAccess("BDG").column("BODEGA")]))};
    };
    all.push_back(warehouses);
    // HUNO1:SLCART is the name the lookups of CDT, SAI and MVM use; the list it opens is the same
    // as HUNO1:BRWART. These three tables are also the ones that hold back the deletion of an
    // article.
    all.push_back(Sibling{
        .table = "ART",
        .title = "Artículos",
        .formTitle = "Artículo",
        .names = {{"HUNO1:BRWART", Opens::List},
                  {"HUNO1:SLCART", Opens::List},
                  {"HUNO1:FRMART", Opens::Form}},
        .columns = {{"Artículo", "ARTICULO", 14},
                    {"Descripción", "DESCRIPCION", 40},
                    {"Unidad", "UND", 6},
                    {"Último Precio", "ULT_PRECIO", 14},
                    {"Fecha", "F_ULT_PRECIO", 10}},
        .tabs = {byCode("Por Artículo", "ARTICULO", "Artículo:"), byDescription()},
        .fields = {field("Artículo:", "ARTICULO").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired(), field("Unidad:", "UND"),
                   field("Último Precio:", "ULT_PRECIO"), field("Fecha del Precio:", "F_ULT_PRECIO")},
        .references = {usedBy("CDT", "ARTICULO", "elementos"), usedBy("SAI", "ARTICULO", "saldos"),
                       usedBy("MVM", "ARTICULO", "líneas de movimiento")},
    });
    // DB_CR stores "DB" for an entry and "CR" for an issue; the movement lines (MVM) have the same
    // drop list, so the two pairs must stay equal. The references cover documents and lines
    // separately because each of the two tables has its own TRANS.
    all.push_back(Sibling{
        .table = "TRA",
        .title = "Transacciones de Inventario",
        .formTitle = "Transacción",
        .names = {{"HUNO1:BRWTRA", Opens::List},
                  {"HUNO1:SLCTRA", Opens::List},
                  {"HUNO1:FRMTRA", Opens::Form}},
        .columns = {{"Transacción", "TRANS", 10},
                    {"Descripción", "DESCRIPCION", 40},
                    {"Naturaleza", "DB_CR", 10}},
        .tabs = {byCode("Por Transacción", "TRANS", "Transacción:"), byDescription()},
        .fields = {field("Transacción:", "TRANS").isRequired(),
                   field("Descripción:", "DESCRIPCION").isRequired(),
                   drop("Naturaleza:", "DB_CR", {"Entrada", "Salida"}, {"DB", "CR"})},
        .references = {usedBy("MVI", "TRANS", "movimientos"), usedBy("MVM", "TRANS", "líneas de movimiento")},
    });
    // A row is one month of one warehouse of a company. ESTADO is "C" for a closed month and an
    // empty text for an open one, unlike the delivery calendar, whose closed mark is "1"; code
    // that reads either state has to test the right one.
    all.push_back(Sibling{
        .table = "CAI",
        .title = "Calendarios de Inventarios",
        .formTitle = "Mes del Calendario",
        .names = {{"HUNO1:BRWCAI", Opens::List}, {"HUNO1:FRMCAI", Opens::Form}},
        .columns = {{"Bodega", "BODEGA", 8}, {"Año", "ANO", 6}, {"Mes", "MES", 4}, {"Estado", "ESTADO", 8}},
        .tabs = {byCode("Por Bodega", "BODEGA", "Bodega:")},
        .fields = {field("Compañía:", "COMPANIA").isRequired(), field("Bodega:", "BODEGA").isRequired(),
                   field("Año:", "ANO").isRequired(), field("Mes:", "MES").isRequired(),
                   check("Mes Cerrado", "ESTADO", "C", "")},
        .scopes = {company()},
        .check =
            [](Context& ctx, const Values& row) {
                const TableAccess& cai = tableAccess("CAI");
                // Company and warehouse are typed here without a lookup, so the check confirms
                // that they exist. Both columns are needed: warehouse "01" of company "A" does not
                // vouch for a "01" in company "B".
                auto known = ctx.db().single(Sql{"SELECT COUNT(*) FROM BDG WHERE COMPANIA = "}
                                             << db::asText(row[cai.column("COMPANIA")])
                                             << " AND BODEGA = " << db::asText(row[cai.column("BODEGA")]));
                if (db::asInteger(known) == 0) return std::string{"La bodega no existe en la compañía."};
                // The month is converted from text, so "03" and "3" both give 3. std::atoi returns
                // 0 for a text that does not start with a number, and the range test then refuses
                // it just like 13.
                int month = std::atoi(db::asText(row[cai.column("MES")]).c_str());
                if (month < 1 || month > 12) return std::string{"El mes va de 1 a 12."};
                return std::string{};
            },
    });
    // A balance belongs to a company, warehouse, year, month, article and size. The list shows
    // SALDO, but the form has no field for it, so it is not typed. Two scopes apply: with a
    // warehouse chosen, just its balances are listed; with none, those of the company's warehouses
    // appear together.
    all.push_back(Sibling{
        .table = "SAI",
        .title = "Saldos de Artículos por Bodega",
        .formTitle = "Saldo",
        .names = {{"HUNO1:SLCARTSAI", Opens::List}, {"HUNO1:FRMSAI", Opens::Form}},
        .columns = {{"Bodega", "BODEGA", 6},
                    {"Año", "ANO", 6},
                    {"Mes", "MES", 4},
                    {"Artículo", "ARTICULO", 12},
                    {"Talla", "TALLA", 6},
                    {"Inicial", "Q_INICIAL", 10},
                    {"Entradas", "Q_ENTRADAS", 10},
                    {"Salidas", "Q_SALIDAS", 10},
                    {"Saldo", "SALDO", 10}},
        .tabs = {byCode("Por Artículo", "ARTICULO", "Artículo:")},
        .fields = {field("Compañía:", "COMPANIA").isRequired(), field("Bodega:", "BODEGA").isRequired(),
                   field("Año:", "ANO").isRequired(), field("Mes:", "MES").isRequired(),
                   field("Artículo:", "ARTICULO").isRequired().lookupIn("HUNO1:SLCART", {"DESCRIPCION"}),
                   field("Talla:", "TALLA"), field("Existencia Inicial:", "Q_INICIAL"),
                   field("Entradas:", "Q_ENTRADAS"), field("Salidas:", "Q_SALIDAS")},
        .scopes = {company(), warehouse()},
        // The movement of the month and the final balance follow from the three quantities.
        .check =
            [](Context&, const Values& row) {
                const TableAccess& sai = tableAccess("SAI");
                // The same month rule as in the inventory calendar: blank or not a number gives 0
                // and is refused, and 12 is the last value accepted.
                int month = std::atoi(db::asText(row[sai.column("MES")]).c_str());
                if (month < 1 || month > 12) return std::string{"El mes va de 1 a 12."};
                return std::string{};
            },
    });
    // The header of an inventory document. CNSMVI appears in the list but not among the fields, so
    // the user does not type it. It is the one link to the lines. The lines are a reference and
    // not owned: a document is deleted only after its lines have been, rather than taking them
    // along.
    all.push_back(Sibling{
        .table = "MVI",
        .title = "Movimiento de Inventarios",
        .formTitle = "Documento de Inventario",
        .names = {{"KORM1:BRWMVI", Opens::List}, {"KORM1:FRMMVI", Opens::Form}},
        .columns = {{"Número", "CNSMVI", 8},
                    {"Bodega", "BODEGA", 6},
                    {"Año", "ANO", 6},
                    {"Mes", "MES", 4},
                    {"Transacción", "TRANS", 10},
                    {"Fecha", "F_TRANS", 10},
                    {"Documento", "DOCTO", 16}},
        .tabs = {byCode("Por Número", "CNSMVI", "Número:"), byCode("Por Documento", "DOCTO", "Documento:")},
        .fields = {field("Compañía:", "COMPANIA").isRequired(), field("Bodega:", "BODEGA").isRequired(),
                   field("Año:", "ANO").isRequired(), field("Mes:", "MES").isRequired(),
                   field("Transacción:", "TRANS").isRequired().lookupIn("HUNO1:SLCTRA", {"DESCRIPCION"}),
                   field("Fecha:", "F_TRANS").isRequired().startsToday(), field("Documento:", "DOCTO"),
                   field("Usuario:", "USUARIO"), field("Grupo:", "GRUPO")},
        .children = {{"&Líneas", "KORM1:BRWMVM", {{"CNSMVI", "CNSMVI", {}}}}},
        .references = {usedBy("MVM", "CNSMVI", "líneas de movimiento")},
        .scopes = {company()},
    });
    // CNSMVI ties a line to its document and is captioned "Documento"; DOCTO is a different
    // column, "Documento Origen". Opened from a document, a new line takes CNSMVI through the link
    // and the company through the scope. Warehouse, year and month are stored in the line again
    // and are required, so a line can be read without its header.
    all.push_back(Sibling{
        .table = "MVM",
        .title = "Líneas de Movimiento",
        .formTitle = "Línea de Movimiento",
        .names = {{"KORM1:BRWMVM", Opens::List}, {"KORM1:FRMMVM", Opens::Form}},
        .columns = {{"Documento", "CNSMVI", 8},
                    {"Artículo", "ARTICULO", 12},
                    {"Talla", "TALLA", 6},
                    {"Cantidad", "Q_MVMES", 10},
                    {"Naturaleza", "DB_CR", 8},
                    {"Centro de Costo", "CCOSTO", 12}},
        .tabs = {byCode("Por Artículo", "ARTICULO", "Artículo:")},
        .fields = {field("Documento:", "CNSMVI").isRequired(), field("Compañía:", "COMPANIA").isRequired(),
                   field("Bodega:", "BODEGA").isRequired(), field("Año:", "ANO").isRequired(),
                   field("Mes:", "MES").isRequired(),
                   field("Transacción:", "TRANS").lookupIn("HUNO1:SLCTRA", {"DESCRIPCION"}),
                   field("Fecha:", "F_TRANS").startsToday(),
                   field("Artículo:", "ARTICULO").isRequired().lookupIn("HUNO1:SLCART", {"DESCRIPCION"}),
                   field("Talla:", "TALLA"), field("Cantidad:", "Q_MVMES"), field("Unidad:", "UND"),
                   drop("Naturaleza:", "DB_CR", {"Entrada", "Salida"}, {"DB", "CR"}),
                   field("Centro de Costo:", "CCOSTO"), field("Documento Origen:", "DOCTO")},
        .scopes = {company()},
    });
    return all;
}

}  // namespace

// The list is built on the first call and kept until the program ends; C++ guarantees a single
// initialization even if several threads arrive together. References and pointers into it, such as
// the one declarationOf() returns, therefore stay valid as long as the list is not changed, which
// the const return enforces.
const std::vector<Sibling>& siblings() {
    static const std::vector<Sibling> all = make();
    return all;
}

}  // namespace suite::siblings
