/*
 * Holds the demo's fixed data as tables built into the code. Each list is a function-local static,
 * built on the first call and returned by const reference, so pointers and references into it stay
 * valid until the program ends; the filler relies on that when it keeps the address of a position.
 * The lists refer to each other by code as plain text: a position names codes of the structure
 * kinds and of the elements, a branch names its company, and a company its city. The compiler
 * can't check these links, so a code that changes in one list has to change in the others.
 */
#include "suite/demo/catalogue.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace suite::demo {

// The codes are the ones that companies() gives as each company's city, so both cities used there
// have to stay in this list.
const std::vector<City>& cities() {
    static const std::vector<City> list{
        {"11001", "Bogotá D.C."},  {"05001", "Medellín"},    {"76001", "Santiago de Cali"},
        {"08001", "Barranquilla"}, {"68001", "Bucaramanga"},
    };
    return list;
}

// The order counts. The filler treats the first company as the one that uses every structure kind,
// and takes the second by its index, so the list needs at least two entries and swapping them
// moves the divisions and projects to the other company.
const std::vector<Company>& companies() {
    static const std::vector<Company> list{
        {"01", "Industrias Metálicas Andinas S.A.S.", "900.482.317-5", "11001"},
        {"02", "Servicios Logísticos del Caribe S.A.", "890.115.642-3", "08001"},
    };
    return list;
}

// The member pointer in each row ties a kind to its employee column, which lets the filler read an
// employee's code for a kind that it knows only by name. "Sucursal" has no codes here because they
// depend on the company and come from branches(). The last three kinds belong to the first company
// alone, and the filler leaves their columns blank for employees of the second.
const std::vector<Kind>& kinds() {
    // clang-format off
    // Kind, description, caption, employee column, per company, used by every company, codes.
    static const std::vector<Kind> list{
        {"Ccosto", "Centro de costo", "Centro de Costo", &Emp::ccosto, false, true,
         {{"1010", "Gerencia general"}, {"1020", "Contabilidad y finanzas"}, {"1030", "Gestión humana"},
          {"2010", "Producción"}, {"2020", "Mantenimiento"}, {"2030", "Bodega y despacho"},
          {"3010", "Ventas"}, {"3020", "Servicio al cliente"}, {"4010", "Laboratorio de calidad"}}},
        {"Oficio", "Oficio", "Oficio", &Emp::oficio, false, true,
         {{"OPE", "Operario de planta"}, {"SOL", "Soldador"}, {"ELE", "Electricista"},
          {"MEC", "Mecánico industrial"}, {"CON", "Conductor"}, {"ALM", "Almacenista"},
          {"AUX", "Auxiliar administrativo"}, {"VEN", "Vendedor"}, {"SUP", "Supervisor de producción"},
          {"ING", "Ingeniero de procesos"}, {"JEF", "Jefe de área"}, {"ASE", "Auxiliar de aseo y cafetería"}}},
        {"Area", "Área", "Área", &Emp::area, false, true,
         {{"ADM", "Administración"}, {"OPE", "Operaciones"}, {"COM", "Comercial"}}},
        {"Depto", "Departamento", "Departamento", &Emp::dpto, false, true,
         {{"GER", "Gerencia"}, {"FIN", "Finanzas"}, {"GHU", "Gestión humana"}, {"PRO", "Producción"},
          {"MAN", "Mantenimiento"}, {"LOG", "Logística"}, {"VEN", "Ventas"}, {"CAL", "Calidad"}}},
        {"Sucursal", "Sucursal", "Sucursal", &Emp::suc_cia, true, true, {}},
        {"Grupo", "Grupo", "Grupo", &Emp::grupo, false, true,
         {{"G1", "Personal de planta"}, {"G2", "Personal administrativo"}, {"G3", "Personal comercial"}}},
        {"Subgrupo", "Subgrupo", "Subgrupo", &Emp::subgrupo, false, true,
         {{"S1", "Turno diurno"}, {"S2", "Turno nocturno"}, {"S3", "Horario de oficina"}}},
        {"Ubicacion", "Ubicación", "Ubicación", &Emp::ubicacion, false, true,
         {{"PL1", "Planta Norte"}, {"PL2", "Planta Sur"}, {"OFC", "Oficinas centrales"}, {"EXT", "Trabajo externo"}}},
        {"Nivel", "Nivel", "Nivel", &Emp::nivel, false, true,
         {{"N1", "Operativo"}, {"N2", "Técnico"}, {"N3", "Profesional"}, {"N4", "Directivo"}}},
        {"Seccion", "Sección", "Sección", &Emp::seccion, false, true,
         {{"COR", "Corte y doblez"}, {"SOL", "Soldadura"}, {"ENS", "Ensamble"}, {"EMP", "Empaque"},
          {"ADM", "Oficina"}}},
        {"RelacionLaboral", "Relación laboral", "Relación Laboral", &Emp::rel_laboral, false, true,
         {{"IND", "Contrato a término indefinido"}, {"FIJ", "Contrato a término fijo"}, {"OBR", "Obra o labor"}}},
        {"RelacionSindical", "Relación sindical", "Relación Sindical", &Emp::rel_sindical, false, true,
         {{"SIN", "Afiliado al sindicato"}, {"NSI", "No afiliado"}}},
        {"ClaseEmpleado", "Clase de empleado", "Clase de Empleado", &Emp::clase_emp, false, true,
         {{"OPE", "Operativo"}, {"ADM", "Administrativo"}, {"APR", "Aprendiz"}}},
        {"ContratoTrabajo", "Contrato de trabajo", "Contrato de Trabajo", &Emp::tp_contr, false, true,
         {{"IND", "Indefinido"}, {"FIJ", "Fijo"}, {"APR", "Contrato de aprendizaje"}}},
        {"TipoNomina", "Tipo de nómina", "Tipo de Nómina", &Emp::tipo_nom, false, true,
         {{"MEN", "Nómina mensual"}, {"QUI", "Nómina quincenal"}, {"JOR", "Jornal diario"}}},
        {"ClaseNomina", "Clase de nómina", "Clase de Nómina", &Emp::clase_nom, false, true,
         {{"ORD", "Salario ordinario"}, {"INT", "Salario integral"}}},
        {"Division", "División", "División", &Emp::division, false, false,
         {{"IND", "División industrial"}, {"SER", "División de servicios"}}},
        {"Subdivision", "Subdivisión", "Subdivisión", &Emp::subdivision, false, false,
         {{"MET", "Metalmecánica"}, {"EST", "Estructuras"}, {"SOP", "Soporte"}}},
        {"Proyecto", "Proyecto", "Proyecto", &Emp::proyecto, false, false,
         {{"P00", "Sin proyecto"}, {"P01", "Ampliación Planta Norte"},
          {"P02", "Certificación en seguridad y salud en el trabajo"}}},
    };
    // clang-format on
    return list;
}

// The weights are shares within one company, not percentages of the whole staff. Each company's
// weights happen to add up to 10, so Bogotá gets about 5 in 10 of the first company's employees
// and Medellín 3 in 10. The sum may change freely, because the filler adds it up again for each
// employee.
const std::vector<Branch>& branches() {
    // "BOG" is a code of both companies, each with its own description and header.
    static const std::vector<Branch> list{
        {"01", "BOG", "Sede principal Bogotá", 5}, {"01", "MED", "Sucursal Medellín", 3},
        {"01", "CAL", "Sucursal Cali", 2},         {"02", "BAQ", "Sede principal Barranquilla", 7},
        {"02", "BUC", "Sucursal Bucaramanga", 2},  {"02", "BOG", "Oficina de enlace Bogotá", 1},
    };
    return list;
}

// Returns the stocked sizes of a chart and the two lists from which an employee's size is drawn. A
// size listed twice is drawn twice as often: among the eight men's boot entries 40 and 41 stand
// twice, so each comes up in 2 of 8 draws. Every size in the men's and women's lists must also be
// a stocked one, since opening stock is written for the stocked sizes only.
const Sizes& sizes(SizeChart chart) {
    static const Sizes shirt{
        {"S", "M", "L", "XL", "XXL"}, {"S", "M", "M", "L", "L", "XL"}, {"S", "S", "M", "M", "L"}};
    static const Sizes trousers{{"28", "30", "32", "34", "36", "38", "40"},
                                {"30", "32", "32", "34", "34", "36", "38"},
                                {"28", "30", "30", "32", "34"}};
    // Size 44 is stocked but stands in neither of the drawn lists. It is the sold-out size of
    // "BOTAS", so an employee gets it only when the filler assigns it on purpose. "XXL" of the
    // shirt chart is kept out of the draws in the same way for "CHAQUETA".
    static const Sizes boots{{"35", "36", "37", "38", "39", "40", "41", "42", "43", "44"},
                             {"38", "39", "40", "40", "41", "41", "42", "43"},
                             {"35", "36", "37", "37", "38", "39"}};
    // One size for all ("U"): a blank size means that none was assigned yet.
    static const Sizes single{{"U"}, {"U"}, {"U"}};
    switch (chart) {
        case SizeChart::Shirt:
            return shirt;
        case SizeChart::Trousers:
            return trousers;
        case SizeChart::Boots:
            return boots;
        case SizeChart::Single:
            return single;
    }
    // Reached only by a value that is none of the enumerators; it gives such a value the one-size
    // chart, so that every path returns a reference to a static.
    return single;
}

// The order matters for small demos: the filler takes the first entries up to the number asked
// for, so a demo of three has "CAMISA", "JEAN" and "BOTAS" only. Elements with a kind of rules
// ("JEAN", "OVEROL", "CHALECO") are handed out through the matching code of the employee and stand
// in no position's own list; naming one there as well would assign it twice to the same employee.
const std::vector<ElementDef>& elements() {
    using enum SizeChart;
    // clang-format off
    // Code, description, type, sex, unit value, permanent, manual, kind of its rules, entitled codes,
    // capped, minimum days, periodicity, colour, sizes, sold-out size, quantity.
    static const std::vector<ElementDef> list{
        {"CAMISA", "Camisa de dril", "Dotacion", "U", 42000, false, false, "", {},
         true, 30, 120, "Azul oscuro", Shirt, "", 2},
        {"JEAN", "Pantalón jean", "Dotacion", "U", 58000, false, false, "Oficio", {"OPE", "SOL", "ELE", "MEC", "CON", "ALM", "ASE"},
         true, 30, 0, "Azul índigo", Trousers, "", 2},
        {"BOTAS", "Botas de seguridad", "Ambos", "U", 115000, false, false, "", {},
         false, 0, 120, "Negro", Boots, "44", 1},
        {"BLUSA", "Blusa de dotación", "Dotacion", "F", 39000, false, false, "", {},
         true, 30, 0, "Blanco", Shirt, "", 2},
        {"OVEROL", "Overol de trabajo", "Proteccion", "U", 76000, false, false, "Ccosto", {"2010", "2020"},
         false, 30, 0, "Gris", Shirt, "", 2},
        {"GUANTES", "Guantes de carnaza", "Proteccion", "U", 9500, false, false, "", {},
         false, 0, 0, "Amarillo", Single, "", 3},
        {"CASCO", "Casco de seguridad", "Proteccion", "U", 28000, true, false, "", {},
         false, 0, 0, "Blanco", Single, "", 1},
        {"GAFAS", "Gafas de seguridad", "Proteccion", "U", 12500, false, false, "", {},
         false, 0, 0, "Transparente", Single, "", 1},
        {"TAPABOCAS", "Tapabocas desechable", "Proteccion", "U", 800, false, true, "", {},
         false, 0, 0, "Azul", Single, "", 10},
        {"CHAQUETA", "Chaqueta impermeable", "Ambos", "U", 89000, false, false, "", {},
         false, 0, 0, "Verde", Shirt, "XXL", 1},
        {"DRIL", "Pantalón de dril", "Dotacion", "M", 52000, false, false, "", {},
         true, 30, 0, "Caqui", Trousers, "", 2},
        {"CHALECO", "Chaleco reflectivo", "Proteccion", "U", 24000, false, false, "Oficio", {"CON", "ALM", "SUP"},
         false, 0, 0, "Naranja", Single, "", 1},
    };
    // clang-format on
    return list;
}

// The weights are relative and add up to 84, so an operator ("OPE") is drawn in 30 of 84 cases,
// about 36 %. Codes must exist in kinds() and elements in elements(). The lists of cost centres,
// subgroups, locations, sections and subdivisions need at least one entry, because one is picked
// from each. A list with a single entry uses up no random number, so giving it a second one shifts
// the later draws of every employee in that position.
const std::vector<Position>& positions() {
    // clang-format off
    // Trade, area, department, cost centres, group, subgroups, locations, level, sections, employee
    // class, division, subdivisions; weight, % of men, salary range, day wage; elements.
    static const std::vector<Position> list{
        {"OPE", "OPE", "PRO", {"2010"}, "G1", {"S1", "S2"}, {"PL1", "PL2"}, "N1", {"COR", "ENS", "EMP"}, "OPE", "IND", {"MET", "EST"},
         30, 75, 1.0, 1.3, true, {"CAMISA", "DRIL", "BOTAS", "GUANTES", "GAFAS", "CASCO", "TAPABOCAS"}},
        {"SOL", "OPE", "PRO", {"2010"}, "G1", {"S1", "S2"}, {"PL1", "PL2"}, "N2", {"SOL"}, "OPE", "IND", {"MET"},
         8, 95, 1.3, 1.7, true, {"CAMISA", "DRIL", "BOTAS", "GUANTES", "GAFAS", "CASCO"}},
        {"ELE", "OPE", "MAN", {"2020"}, "G1", {"S1"}, {"PL1", "PL2"}, "N2", {"ENS"}, "OPE", "IND", {"SOP"},
         4, 90, 1.4, 1.8, false, {"CAMISA", "DRIL", "BOTAS", "GAFAS", "CASCO"}},
        {"MEC", "OPE", "MAN", {"2020"}, "G1", {"S1", "S2"}, {"PL1", "PL2"}, "N2", {"ENS"}, "OPE", "IND", {"SOP"},
         5, 90, 1.4, 1.8, false, {"CAMISA", "DRIL", "BOTAS", "GUANTES", "GAFAS", "CASCO"}},
        {"CON", "OPE", "LOG", {"2030"}, "G1", {"S1"}, {"EXT"}, "N1", {"EMP"}, "OPE", "SER", {"SOP"},
         4, 95, 1.2, 1.5, false, {"CAMISA", "DRIL", "BOTAS", "CHAQUETA"}},
        {"ALM", "OPE", "LOG", {"2030"}, "G1", {"S1"}, {"PL1"}, "N1", {"EMP"}, "OPE", "SER", {"SOP"},
         4, 70, 1.1, 1.4, true, {"CAMISA", "DRIL", "BLUSA", "BOTAS", "GUANTES", "CASCO"}},
        {"AUX", "ADM", "FIN", {"1020", "1030"}, "G2", {"S3"}, {"OFC"}, "N1", {"ADM"}, "ADM", "SER", {"SOP"},
         10, 35, 1.1, 1.6, false, {"CAMISA", "BLUSA"}},
        {"VEN", "COM", "VEN", {"3010", "3020"}, "G3", {"S3"}, {"OFC", "EXT"}, "N2", {"ADM"}, "ADM", "SER", {"SOP"},
         6, 50, 1.2, 1.9, false, {"CAMISA", "BLUSA", "CHAQUETA"}},
        {"SUP", "OPE", "PRO", {"2010"}, "G1", {"S1"}, {"PL1", "PL2"}, "N3", {"ENS"}, "OPE", "IND", {"MET"},
         4, 80, 1.8, 2.0, false, {"CAMISA", "BOTAS", "GAFAS", "CASCO", "CHAQUETA"}},
        {"ING", "OPE", "CAL", {"4010"}, "G2", {"S3"}, {"PL2"}, "N3", {"ADM"}, "ADM", "IND", {"SOP"},
         3, 60, 3.0, 4.5, false, {"BOTAS", "GAFAS", "CASCO"}},
        {"JEF", "ADM", "GER", {"1010"}, "G2", {"S3"}, {"OFC"}, "N4", {"ADM"}, "ADM", "SER", {"SOP"},
         2, 50, 5.0, 9.0, false, {}},
        {"ASE", "ADM", "GHU", {"1030"}, "G2", {"S1"}, {"OFC"}, "N1", {"ADM"}, "OPE", "SER", {"SOP"},
         4, 20, 1.0, 1.0, false, {"CAMISA", "BLUSA", "GUANTES", "TAPABOCAS"}},
    };
    // clang-format on
    return list;
}

// Compares the text of the codes, not the pointers, and returns a reference into the static list,
// which the caller may keep.
const Position& position(std::string_view oficio) {
    for (const auto& p : positions())
        if (oficio == p.oficio) return p;
    // An unknown code is a mistake in the program, not in the user's data, hence a logic_error
    // instead of an empty result that callers would have to test.
    throw std::logic_error{"no demo position " + std::string{oficio}};
}

// A name is chosen by the random number modulo the length of the list. Adding or removing one
// therefore changes the names that a given seed produces, while the other draws of the employee
// stay as they were.
const std::vector<const char*>& menNames() {
    static const std::vector<const char*> list{
        "José",         "Juan Carlos", "Luis Fernando",   "Andrés", "Carlos Andrés", "Jesús",   "Ramón",
        "Óscar",        "Julián",      "Sebastián",       "Martín", "Nicolás",       "Héctor",  "Iván",
        "Joaquín",      "Germán",      "Rubén",           "Fabián", "Álvaro",        "Tomás",   "Jhon Jairo",
        "José Ignacio", "Wilson",      "Diego Alejandro", "Camilo", "Efraín",        "Agustín", "Simón",
    };
    return list;
}

const std::vector<const char*>& womenNames() {
    static const std::vector<const char*> list{
        "María",    "María José", "Ángela",  "Luz Marina", "Sofía",     "Lucía",       "Mónica",
        "Verónica", "Inés",       "Bárbara", "Débora",     "Mariana",   "Daniela",     "Natalia",
        "Paola",    "Carolina",   "Érika",   "Yolanda",    "Nubia",     "Gloria Inés", "Patricia",
        "Ximena",   "Andrea",     "Rocío",   "Fátima",     "Ana Lucía", "Begoña",      "Noemí",
    };
    return list;
}

// Each employee takes two of these in separate draws, so both surnames may be the same.
const std::vector<const char*>& surnames() {
    static const std::vector<const char*> list{
        "Peña",     "Núñez",     "Ibáñez",   "Muñoz",   "Gómez",    "Rodríguez", "Martínez", "López",
        "González", "Hernández", "Pérez",    "Sánchez", "Ramírez",  "Díaz",      "Álvarez",  "Jiménez",
        "Ruiz",     "Ortiz",     "Castaño",  "Londoño", "Zúñiga",   "Ordóñez",   "Cañas",    "Echeverría",
        "Valencia", "Restrepo",  "Cárdenas", "Suárez",  "Bermúdez", "Quiñones",  "Montaño",  "Patiño",
        "Niño",     "Acuña",     "Avendaño", "Toro",    "Ríos",     "Vásquez",   "Mejía",    "Osorio",
    };
    return list;
}

// Grows or shrinks the 2025 figure by 7 % for each year of distance, so years before 2025 work too
// through a negative exponent.
double minimumSalary(int year) {
    double value = 1423500.0 * std::pow(1.07, year - 2025);
    // Rounds to whole hundreds. For 2026, 1423500 × 1.07 = 1523145 becomes 1523100; for 2024,
    // 1423500 / 1.07 ≈ 1330373.8 becomes 1330400. Each year starts from the unrounded 2025 base,
    // so rounding doesn't build up.
    return std::round(value / 100.0) * 100.0;
}

}  // namespace suite::demo
