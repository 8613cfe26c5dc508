// A new office's first day with the entitlements, on both engines: from a database that the
// program has just created, the clerk fills the company, the structure, the employees and the
// elements in the suite's forms, defines who is due what both ways (rules by structure with their
// load and the global assignment, and the marking of elements for a structure code with the
// enrolment of its employees), completes the sizes, and finds it all in the three queries. Every
// step goes through the real windows, started from the menu tree where the tree offers them.

#include <gtest/gtest.h>

#include <algorithm>

#include "assignments/queries/elements_by_structure.hpp"
#include "common/context.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/driver.hpp"
#include "shell/tree.hpp"
#include "suite/database.hpp"
#include "suite/siblings.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"
#include "support/test_database.hpp"

namespace {

using db::Sql;
using suite::Dte;

constexpr const char* kUser = "clerk";
constexpr const char* kTree = "Dotación de Empleados";

struct NewEmployee {
    const char* code;
    const char* surname;
    const char* name;
    const char* sex;   // as the form's list shows it
    const char* area;  // the structure code of the kind "Area"
    bool retired = false;
};

struct NewElement {
    const char* code;
    const char* description;
    const char* sex;
    bool byStructure;
    const char* minimumDays;
};

class EntitlementJourney : public ::testing::TestWithParam<db::Engine> {
  protected:
    void SetUp() override {
        suite::installSiblings();
        connection = database.connect();
        suite::prepareDatabase(*connection, kUser);
    }
    void TearDown() override {
        app.closeEverything();
        ui::waitForAllOptions();
    }

    // What the program does when it starts: the user, the user's company or else the first one
    // there is, and the menu tree.
    void startProgram() {
        qvdt::Glo glo;
        suite::Brf brf;
        glo.usuario = brf.usuario = kUser;
        glo.motor = GetParam() == db::Engine::Postgres ? "POSTGRESQL" : "SQLITE";
        auto account = db::fetch<suite::Usu>(*connection, {std::string{kUser}});
        ASSERT_TRUE(account) << "the database was created with its first user";
        brf.grupo = account->grupo;
        std::string company = account->compania;
        if (company.empty())
            if (auto first = db::first<suite::Epr>(*connection, Sql{" ORDER BY COMPANIA"}))
                company = first->compania;
        glo.ciausr = glo.compania = brf.compania = company;
        qvdt::Process::instance().setDatabase(database.target());
        qvdt::Process::instance().set(glo, brf);
        qvdt::startProcedure("Qvdtm:TreeApp", [](qvdt::Context& ctx) { qvdt::shell::TreeApp(ctx); });
        app.expectWindow(kTree);
    }
    void quitProgram() {
        app.closeEverything();
        ui::waitForAllOptions();
    }

    // Adds one row in the list on screen through its form.
    void add(const std::string& form, const std::vector<std::pair<std::string, std::string>>& typed) {
        app.press("Agregar").expectWindow(form + " - Agregar");
        for (const auto& [control, text] : typed) app.type(control, text);
        app.press("Aceptar").expectNoWindow(form + " - Agregar");
    }
    int rowOf(const std::string& list, const std::string& first) {
        auto rows = app.rows(list);
        auto found = std::find(rows.begin(), rows.end(), first);
        if (found == rows.end()) throw std::runtime_error{"no row " + first + " in " + list};
        return static_cast<int>(found - rows.begin());
    }
    std::vector<std::string> column(const std::string& list, int index) { return app.rows(list, index); }

    std::vector<Dte> assignments(const std::string& element) {
        return db::select<Dte>(*connection, Sql{" WHERE CLASE_DOTA = "} << element << " ORDER BY EMPLEADO");
    }
    static std::vector<std::string> holders(const std::vector<Dte>& rows) {
        std::vector<std::string> out;
        out.reserve(rows.size());
        for (const Dte& d : rows) out.push_back(d.empleado);
        return out;
    }

    testsupport::TestDatabase database{GetParam()};
    std::unique_ptr<db::Connection> connection;
    ui::Driver app;
};

using Rows = std::vector<std::string>;

TEST_P(EntitlementJourney, FromAnEmptyDatabaseToTheQueriesThroughTheWindows) {
    // The first start: no company yet, so the clerk enters it, and starts the program again.
    startProgram();
    app.choose("Datos de la empresa").expectWindow("Datos de la Empresa");
    add("Compañía", {{"?EPR:COMPANIA", "01"}, {"?EPR:NOMBRE", "Confecciones Ñandú S.A."}});
    app.press("Cerrar");
    quitProgram();
    startProgram();

    // The structure kind "Area" with its codes, and the company's use of it.
    app.choose("Tablas de Estructura Administrativa").expectWindow("Tablas de Estructura Administrativa");
    add("Estructura", {{"?DTR:INDICE", "Area"}, {"?DTR:DESCRIPCION", "Áreas de la planta"}});
    app.select("?Browse", 0).press("Códigos");
    add("Código de Estructura", {{"?DTS:CODIGO", "A10"}, {"?DTS:DESCRIPCION", "Corte"}});
    add("Código de Estructura", {{"?DTS:CODIGO", "B20"}, {"?DTS:DESCRIPCION", "Laboratorio"}});
    add("Código de Estructura", {{"?DTS:CODIGO", "C30"}, {"?DTS:DESCRIPCION", "Bodega"}});
    EXPECT_EQ(column("?Browse", 1), (Rows{"A10", "B20", "C30"}));
    app.press("Cerrar").expectWindow("Tablas de Estructura Administrativa").press("Cerrar");
    app.choose("Estructura Administrativa").expectWindow("Estructura Administrativa de la Compañía");
    add("Estructura de la Compañía", {{"?TRC:INDICE", "Area"}, {"?TRC:DESCRIPCION", "Áreas"}});
    app.press("Cerrar");

    // The employees, one of them retired.
    app.choose("Empleados").expectWindow("Empleados");
    for (const NewEmployee& e : {NewEmployee{"E1", "Gómez", "Ana", "Femenino", "A10"},
                                 NewEmployee{"E2", "Pérez", "Luis", "Masculino", "A10"},
                                 NewEmployee{"E3", "Ruiz", "Marta", "Femenino", "B20"},
                                 NewEmployee{"E4", "Díaz", "Rosa", "Femenino", "C30", true},
                                 NewEmployee{"E5", "Mora", "Pedro", "Masculino", "C30"}}) {
        app.press("Agregar").expectWindow("Empleado - Agregar");
        app.type("?EMP:EMPLEADO", e.code).type("?EMP:APELLIDO", e.surname).type("?EMP:NOMBRE", e.name);
        app.pick("?EMP:SEXO", e.sex).type("?EMP:AREA", e.area);
        if (e.retired) app.pick("?EMP:ESTADO", "Retirado").type("?EMP:F_RETIRO", "31.12.2025");
        app.press("Aceptar").expectNoWindow("Empleado - Agregar");
    }
    app.press("Cerrar");

    // The elements: two delivered by the kind, and a helmet that is not yet.
    app.choose("Elementos de Dotación").expectWindow("Elementos de Dotación y Protección");
    for (const NewElement& e : {NewElement{"BOT01", "Botas de seguridad", "Ambos", true, "30"},
                                NewElement{"BAT01", "Bata de laboratorio", "Femenino", true, "0"},
                                NewElement{"CAS01", "Casco", "Ambos", false, "0"}}) {
        app.press("Agregar").expectWindow("Elemento - Agregar");
        app.type("?CDT:CLASE_DOTA", e.code).type("?CDT:DESCRIPCION", e.description).pick("?CDT:SEXO", e.sex);
        if (e.byStructure) app.press("?CDT:INDESTRUADM").type("?CDT:INDICE", "Area");
        app.type("?CDT:DIA_MIN", e.minimumDays);
        app.press("Aceptar").expectNoWindow("Elemento - Agregar");
    }
    EXPECT_EQ(app.rows("?Browse"), (Rows{"BAT01", "BOT01", "CAS01"}));
    app.press("Cerrar");

    // The assignment window names the setting that is still missing.
    const std::string choice = "Seleccionar la Forma de Definir Asignación";
    app.choose("Asignacion de Elementos de Dotación").expectWindow(choice);
    EXPECT_EQ(app.text("?LOC:EstrucADM"), "");
    app.press("Aceptar").expectMessage("Debe Indicar Estructura").answer("Aceptar");
    app.press("Salir").expectNoWindow(choice);
    app.choose("Variables de Usuario").expectWindow("Variables de Usuario");
    app.select("?Browse", rowOf("?Browse", "Qvdt:EstrucADM"))
        .press("Cambiar")
        .expectWindow("Variable - Cambiar");
    app.type("?VSV:VALOR", "Area").press("Aceptar").expectWindow("Variables de Usuario").press("Cerrar");

    // First way: the rules by structure, the load of a code's employees and the global assignment.
    app.choose("Asignacion de Elementos de Dotación").expectWindow(choice);
    EXPECT_EQ(app.text("?LOC:EstrucADM"), "Area");
    app.press("Aceptar").expectWindow("Definición de Elementos por Estructura");
    EXPECT_EQ(column("?Browse:1", 1), (Rows{"A10", "B20", "C30"}));
    EXPECT_EQ(app.rows("?Browse:2"), (Rows{"BAT01", "BOT01"})) << "only the elements delivered by the kind";
    app.select("?Browse:2", 1).press("?Insert:4").expectWindow("Regla por Estructura - Agregar");
    EXPECT_EQ(app.text("?DRS:CODINDICE"), "A10");
    app.type("?DRS:DIA_MIN", "30").press("Aceptar").expectNoWindow("Regla por Estructura - Agregar");
    EXPECT_EQ(column("?Browse:3", 7), Rows{"BOT01"});
    app.press("Por Empleados").press("Cargar").expectMessage("Está seguro de continuar").answer("Sí");
    app.expectMessage("Se asignó el elemento a 2 Empleado(s).").answer("Aceptar");
    EXPECT_EQ(app.rows("?Browse:4"), (Rows{"E1", "E2"}));
    app.select("?Browse:4", 0).press("?Change").expectWindow("Asignación - Cambiar");
    app.type("?DTE:TALLA", "38").press("Aceptar").expectNoWindow("Asignación - Cambiar");

    app.select("?Browse:1", 1).select("?Browse:2", 0);  // the laboratory and its gown
    app.press("Por Criterios de Entrega").press("?Insert:4").expectWindow("Regla por Estructura - Agregar");
    app.press("Aceptar").expectNoWindow("Regla por Estructura - Agregar");
    app.select("?Browse:3", 0).press("Asignar").expectWindow("Asignación Global de Elementos");
    app.type("?DTE:TALLA", "M").press("Asignar").expectMessage("a 1 empleados").answer("Aceptar");
    app.expectWindow("Definición de Elementos por Estructura").press("Por Empleados");
    EXPECT_EQ(app.rows("?Browse:4"), Rows{"E3"});
    app.press("Salir").expectNoWindow(choice);

    // Second way: the warehouse has no rule yet, so its elements are marked first, and its
    // active employees enrolled.
    app.choose("Asignacion de Elementos de Dotación").expectWindow(choice);
    app.pick("?LOC:FORMADEF", "Estructura Definida")
        .press("?CallLookup")
        .expectWindow("Códigos de Estructura");
    EXPECT_EQ(column("?Browse", 1), (Rows{"A10", "B20", "C30"})) << "the codes of the kind in force";
    app.select("?Browse", 2).press("Seleccionar").expectWindow(choice);
    EXPECT_EQ(app.text("?GLO:CODIGO_ESTRUC"), "C30");
    const std::string marking = "Selección de Elementos de Dotación por Estructura definida Area C30 Bodega";
    app.press("Aceptar").expectWindow(marking);
    EXPECT_EQ(column("?Browse:1", 1), (Rows{"BAT01", "BOT01", "CAS01"})) << "the whole catalogue";
    app.activate("?Browse:1", 1).activate("?Browse:1", 2).press("?LOC:MATRICULADTE");
    app.press("Procesar Marcados")
        .expectMessage("Procesar Retirados para la asignacion de elementos")
        .answer("No");
    app.expectMessage("No olvide complementar los Datos de Talla y Cantidad").answer("Aceptar");
    EXPECT_EQ(column("?Browse:1", 0), (Rows{"", "", ""})) << "the processed marks are cleared";
    app.press("Salir").expectWindow("Asignaciones de la Estructura Area C30");
    EXPECT_EQ(app.rows("?Browse"), (Rows{"E5", "E5"})) << "the retired employee is left out";
    app.select("?Browse", rowOf("?Browse", "E5")).press("Cambiar").expectWindow("Asignación - Cambiar");
    EXPECT_EQ(app.text("?DTE:CLASE_DOTA"), "BOT01");
    app.type("?DTE:TALLA", "42").press("Aceptar").expectWindow("Asignaciones de la Estructura Area C30");
    app.press("Cerrar").expectWindow(choice).press("Salir");

    // What the windows wrote.
    auto boots = assignments("BOT01");
    EXPECT_EQ(holders(boots), (Rows{"E1", "E2", "E5"}));
    ASSERT_EQ(boots.size(), 3u);
    EXPECT_EQ(boots[0].talla, "38");
    EXPECT_EQ(boots[2].talla, "42");
    EXPECT_EQ(holders(assignments("BAT01")), Rows{"E3"});
    EXPECT_EQ(holders(assignments("CAS01")), Rows{"E5"});
    auto helmet = db::fetch<suite::Cdt>(*connection, {std::string{"CAS01"}});
    ASSERT_TRUE(helmet);
    EXPECT_EQ(helmet->indice, "Area") << "the marking made the helmet an element of the kind";

    // The three queries find it all. Elements by structure: the rules of each code (the tree
    // offers it in the protective-equipment mode only; here it is opened as another module would).
    qvdt::startProcedure("Qvdt:SlcDrsCdt", qvdt::SlcDrsCdt);
    app.expectWindow("Elementos de Dotación por Estructura Administrativa");
    EXPECT_EQ(column("?Browse:1", 1), (Rows{"A10", "B20", "C30"}));
    EXPECT_EQ(app.rows("?Browse:4"), Rows{"BOT01"});
    app.select("?Browse:1", 2);
    EXPECT_EQ(app.rows("?Browse:4"), (Rows{"BOT01", "CAS01"}));
    EXPECT_EQ(column("?Browse:4", 1), (Rows{"Botas de seguridad", "Casco"}));
    app.press("Salir");

    // Assignments by element: who holds the boots, with their sizes, and under which rules.
    app.choose("Definición Dotación por Elemento")
        .expectWindow("Consultar Definición de Dotación por Elemento");
    app.select("?Browse:1", rowOf("?Browse:1", "BOT01"));
    EXPECT_EQ(app.rows("?Browse:3"), (Rows{"E1", "E2", "E5"}));
    EXPECT_EQ(column("?Browse:3", 1), (Rows{"Gómez Ana", "Pérez Luis", "Mora Pedro"}));
    EXPECT_EQ(column("?Browse:3", 2), (Rows{"38", "", "42"}));
    EXPECT_EQ(column("?Browse:2", 1), (Rows{"A10", "C30"}));
    EXPECT_EQ(column("?Browse:2", 2), (Rows{"Corte", "Bodega"}));
    app.press("Salir");

    // The delivery history: each employee's elements and sizes, nothing delivered yet.
    app.choose("Historia Entregas por Empleado").expectWindow("Historia Entregas por Empleado");
    EXPECT_EQ(app.rows("?Browse:1"), (Rows{"E1", "E2", "E3", "E4", "E5"}));
    app.select("?Browse:1", 2);
    EXPECT_EQ(column("?Browse:2", 1), Rows{"BAT01"});
    EXPECT_EQ(column("?Browse:2", 3), Rows{"M"});
    app.select("?Browse:1", 4);
    EXPECT_EQ(column("?Browse:2", 1), (Rows{"BOT01", "CAS01"}));
    EXPECT_EQ(column("?Browse:2", 3), (Rows{"42", "0"}));
    EXPECT_TRUE(app.rows("?Browse:3").empty());
    app.press("Salir");
}

INSTANTIATE_TEST_SUITE_P(Engines, EntitlementJourney,
                         ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         testsupport::EngineName{});

}  // namespace
