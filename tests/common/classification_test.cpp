// The classification rules: columns by level name, the order of the queue, and the order list
// and condition built from the used levels, with every typed code a bound value.

#include <gtest/gtest.h>

#include "common/classification/levels.hpp"
#include "runtime/db/connection.hpp"

namespace {

using namespace qvdt::classification;
using suite::QclEntry;

// Shows a statement with "?" for each value, so that a test sees what is text and what is bound.
class PlainDialect final : public db::Dialect {
  public:
    db::Engine engine() const override { return db::Engine::Sqlite; }
    std::string placeholder(int) const override { return "?"; }
    db::Sql folded(const db::Sql& e) const override { return e; }
    db::Sql readingOrder(const db::Sql& e) const override { return e; }
    db::Sql lockRows() const override { return {}; }
    db::Sql exclusiveLock(std::string_view) const override { return {}; }
};

// Keeps text and bound values side by side, so one comparison catches a value that slipped into
// the text as well as one bound in the wrong order.
struct Shown {
    std::string text;
    std::vector<std::string> values;
    friend bool operator==(const Shown&, const Shown&) = default;
};
// gtest prints a failed comparison through this; without it a Shown would appear as raw bytes. A
// single bound would read "DLE.CCOSTO >= ?" with [A].
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    os << '"' << s.text << "\" with";
    for (const auto& v : s.values) os << " [" << v << "]";
    return os;
}

Shown shown(const db::Sql& sql) {
    static const PlainDialect dialect;
    Shown out{sql.text(dialect), {}};
    for (const auto& v : sql.parameters()) out.values.push_back(db::asText(v));
    return out;
}

QclEntry level(std::string name, std::string column, int priority, std::string from = {},
               std::string to = {}) {
    QclEntry e;
    e.clasifica = std::move(name);
    e.campo = std::move(column);
    // Both priority fields start equal, as for a level already committed. sortQueue goes by
    // orden_cns, which is why the queue test alters that one alone.
    e.cns = e.orden_cns = priority;
    e.desde = std::move(from);
    e.hasta = std::move(to);
    return e;
}

// The same name can lead to different columns: Sucursal gives DLE.SUCURSAL in the delivery table
// and EMP.SUC_CIA in the employee one. Of these two tables, only the latter has a column for
// Empleado.
TEST(ClassificationColumns, LevelNamesMatchWithoutRegardToCaseAndUnknownNamesHaveNoColumn) {
    struct Case {
        ColumnTable table;
        std::string name;
        std::optional<std::string> column;
    } cases[] = {
        {kDeliveryColumns, "Ccosto", "DLE.CCOSTO"},     {kDeliveryColumns, "CCOSTO", "DLE.CCOSTO"},
        {kDeliveryColumns, "subgrupo", "DLE.SUBGRUPO"}, {kDeliveryColumns, "Sucursal", "DLE.SUCURSAL"},
        {kDeliveryColumns, "Empleado", std::nullopt},   {kDeliveryColumns, "TipoNomina", std::nullopt},
        {kEmployeeColumns, "Sucursal", "EMP.SUC_CIA"},  {kEmployeeColumns, "empleado", "EMP.EMPLEADO"},
        {kEmployeeColumns, "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(columnOf(c.table, c.name), c.column) << c.name;
}

TEST(ClassificationQueue, KeepsCommittedPriorityOrderInEitherDirectionAndTiesKeepTheirPlace) {
    std::vector<QclEntry> queue;
    // Sucursal at 1 is already in the queue when Ccosto arrives with 0, so Ccosto goes in ahead of
    // it but behind Area, which has the same priority and came first.
    for (auto [name, priority] :
         std::vector<std::pair<std::string, int>>{{"Area", 0}, {"Sucursal", 1}, {"Ccosto", 0}})
        addInOrder(queue, level(name, "", priority));
    auto names = [&] {
        std::vector<std::string> out;
        out.reserve(queue.size());
        for (const auto& e : queue) out.push_back(e.clasifica);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Area", "Ccosto", "Sucursal"}));
    queue[0].orden_cns = 3;  // "Area" given priority 3 in the form
    // Priorities are now Area 3, Ccosto 0, Sucursal 1, so ascending gives 0, 1, 3 and descending
    // the reverse. Changing the field moves nothing until sortQueue is called.
    sortQueue(queue, Direction::Ascending);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ccosto", "Sucursal", "Area"}));
    sortQueue(queue, Direction::Descending);
    EXPECT_EQ(names(), (std::vector<std::string>{"Area", "Sucursal", "Ccosto"}));
}

// A level counts as used when its priority is above zero; a range alone does not bring it in.
// classify keeps the queue's order, so Area at 3 stays ahead of Ccosto at 2. The bound "01  "
// loses its trailing blanks, and an empty upper bound still yields a term.
TEST(ClassificationTexts, UsedLevelsGiveOrderAndBoundRangesInQueueOrder) {
    struct Case {
        const char* what;
        std::vector<QclEntry> queue;
        Shown orden, filtrado;
        std::string ordenDll;
    } cases[] = {
        {"no level used, even one with a range", {level("Ccosto", "DLE.CCOSTO", 0, "A", "C")}, {}, {}, ""},
        {"one level",
         {level("Area", "DLE.AREA", 0), level("Ccosto", "DLE.CCOSTO", 1, "A", "C")},
         {"DLE.CCOSTO", {}},
         {"DLE.CCOSTO >= ? AND DLE.CCOSTO <= ?", {"A", "C"}},
         "EMP.CCOSTO"},
        {"two levels in queue order, not by priority; bounds clipped; a blank bound stays a term",
         {level("Area", "DLE.AREA", 3, "01  ", ""), level("Ccosto", "DLE.CCOSTO", 2, "001", "099")},
         {"DLE.AREA,DLE.CCOSTO", {}},
         {"DLE.AREA >= ? AND DLE.AREA <= ? AND DLE.CCOSTO >= ? AND DLE.CCOSTO <= ?",
          {"01", "", "001", "099"}},
         "EMP.AREA,EMP.CCOSTO"},
        {"a typed quote is a value; an employee column stays as it is for the library",
         {level("Empleado", "EMP.EMPLEADO", 1, "x' OR '1'='1", "z")},
         {"EMP.EMPLEADO", {}},
         {"EMP.EMPLEADO >= ? AND EMP.EMPLEADO <= ?", {"x' OR '1'='1", "z"}},
         "EMP.EMPLEADO"},
    };
    for (const auto& c : cases) {
        Classification built = classify(c.queue);
        EXPECT_EQ(shown(built.orden), c.orden) << c.what;
        EXPECT_EQ(shown(built.filtrado), c.filtrado) << c.what;
        EXPECT_EQ(built.ordenDll, c.ordenDll) << c.what;
    }
}

TEST(ClassificationTexts, AColumnThatIsNotAPlainNameIsRefused) {
    // A column name cannot be a bound value in SQL and goes into the text, so one that is more
    // than a plain name has to stop the whole build with an exception.
    EXPECT_THROW(classify({level("Ccosto", "DLE.CCOSTO; DROP TABLE DLE", 1, "A", "B")}),
                 std::invalid_argument);
}

// Used levels come first, then the closing columns: EMP.APELLIDO and EMP.EMPLEADO when Apellido is
// asked, EMP.EMPLEADO alone for Codigo, DTE.CLASE_DOTA by element even when Apellido is asked. A
// queue that already uses the employee level gets nothing added. Lower case and a trailing blank
// in the asked order make no difference.
TEST(ClassificationTexts, AssignmentReportsCompleteTheOrderByEmployeeOrElement) {
    std::vector<QclEntry> two{level("Ccosto", "EMP.CCOSTO", 1, "001", "099"),
                              level("Oficio", "EMP.OFICIO", 2, "A", "M")};
    std::vector<QclEntry> withEmployee{level("Ccosto", "EMP.CCOSTO", 1),
                                       level("Empleado", "EMP.EMPLEADO", 2)};
    std::vector<QclEntry> none{level("Ccosto", "EMP.CCOSTO", 0)};
    struct Case {
        const std::vector<QclEntry>* queue;
        bool byEmployee;
        std::string employeeOrder;
        std::string orden;
    } cases[] = {
        {&two, true, "Apellido", "EMP.CCOSTO,EMP.OFICIO,EMP.APELLIDO,EMP.EMPLEADO"},
        {&two, true, "apellido ", "EMP.CCOSTO,EMP.OFICIO,EMP.APELLIDO,EMP.EMPLEADO"},
        {&two, true, "Codigo", "EMP.CCOSTO,EMP.OFICIO,EMP.EMPLEADO"},
        {&two, false, "Apellido", "EMP.CCOSTO,EMP.OFICIO,DTE.CLASE_DOTA"},
        {&withEmployee, true, "Apellido", "EMP.CCOSTO,EMP.EMPLEADO"},
        {&none, true, "Apellido", "EMP.APELLIDO,EMP.EMPLEADO"},
        {&none, true, "Codigo", "EMP.EMPLEADO"},
        {&none, false, "Apellido", "DTE.CLASE_DOTA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(assignmentOrder(*c.queue, c.byEmployee, c.employeeOrder)).text, c.orden)
            << c.byEmployee << " " << c.employeeOrder;
}

// By element, size and control together change the report, while without size the control makes no
// difference: the last two rows both give WNDT:RPTDTECLA.
TEST(ClassificationTexts, TheOptionsChooseTheAssignmentReport) {
    struct Case {
        bool byEmployee, bySize, withControl;
        std::string_view report;
    } cases[] = {
        {true, true, true, "WNDT:RPTDTEEMPCLACTL"}, {true, false, false, "WNDT:RPTDTEEMPCLA"},
        {false, true, true, "QV2DT:RPTDLEEMPRES"},  {false, true, false, "QV2DT:RPTDTECLARES"},
        {false, false, true, "WNDT:RPTDTECLA"},     {false, false, false, "WNDT:RPTDTECLA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assignmentReport(c.byEmployee, c.bySize, c.withControl), c.report)
            << c.byEmployee << c.bySize << c.withControl;
}

TEST(ClassificationTexts, DefinitionsAgainstDeliveriesFilterByElementsPeriodAndTheChosenLevel) {
    values::Date from = values::Date::fromYmd(2026, 1, 1), to = values::Date::fromYmd(2026, 4, 30);
    // Four placeholders stand in this common opening, two for the element range and two for the
    // period; the level's own terms follow. The bound values in the cases must keep that order: A,
    // Z, the two dates, then the codes.
    std::string lines =
        "DLE.CLASE_DOTA BETWEEN ? AND ? AND DLE.CNSDLC IN (SELECT DLC.CNSDLC FROM DLC WHERE "
        "DLC.FCH_ETG >= ? AND DLC.FCH_ETG <= ?) AND ";
    // The chosen level at priority 1 for the run; the company level preset beside it.
    std::vector<QclEntry> queue{level("Ccosto", "DLE.CCOSTO", 1), level("Empleado", "DLE.EMPLEADO", 0),
                                level("Sucursal", "DLE.SUCURSAL", 1, "0", "z")};
    std::vector<QclEntry> employee{level("Ccosto", "DLE.CCOSTO", 0), level("Empleado", "DLE.EMPLEADO", 1)};
    // For the rule structure the level's name is itself a value: Oficio is bound in DLE.INDICE = ?
    // and the typed codes apply to CODINDICE.
    std::vector<QclEntry> kinds{level("Oficio", "DLE.INDICE", 1)};
    struct Case {
        const char* what;
        const std::vector<QclEntry>* queue;
        // Index into the queue of the level whose range is filtered. Other used levels only take
        // part in the order: in the first case Sucursal, with range 0 to z, adds DLE.SUCURSAL
        // there and no term to the condition.
        int chosen;
        DefinitionsChoice choice;
        Shown filtrado;
        std::string orden;
    } cases[] = {
        {"employee structure: the level's range; ordered by every used level, then employee and element",
         &queue,
         0,
         {false, false, "Ccosto", "001", "099", "A", "Z", from, to},
         {lines + "DLE.CCOSTO >= ? AND DLE.CCOSTO <= ?",
          {"A", "Z", "2026-01-01", "2026-04-30", "001", "099"}},
         "DLE.CCOSTO,DLE.SUCURSAL,DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA"},
        {"the employee level orders by code first",
         &employee,
         1,
         {false, false, "Empleado", "100", "200", "A", "Z", from, to},
         {lines + "DLE.EMPLEADO >= ? AND DLE.EMPLEADO <= ?",
          {"A", "Z", "2026-01-01", "2026-04-30", "100", "200"}},
         "DLE.EMPLEADO,DLE.APELLIDO,DLE.CLASE_DOTA"},
        {"rule structure, deliveries",
         &kinds,
         0,
         {true, false, "Oficio", "001", "002", "A", "Z", from, to},
         {lines + "DLE.INDICE = ? AND DLE.CODINDICE >= ? AND DLE.CODINDICE <= ?",
          {"A", "Z", "2026-01-01", "2026-04-30", "Oficio", "001", "002"}},
         "DLE.INDICE,DLE.CODINDICE,DLE.APELLIDO,DLE.EMPLEADO,DLE.CLASE_DOTA"},
        {"rule structure, rules: no period",
         &kinds,
         0,
         {true, true, "Oficio", "001", "002", "A", "Z", from, to},
         {"DRS.CLASE_DOTA BETWEEN ? AND ? AND DRS.INDICE = ? AND DRS.CODINDICE >= ? AND DRS.CODINDICE <= ?",
          {"A", "Z", "Oficio", "001", "002"}},
         "DRS.INDICE,DRS.CODINDICE,DRS.CLASE_DOTA"},
    };
    for (const auto& c : cases) {
        // The second argument refers into the queue passed as the first. For rules instead of
        // deliveries the result moves to DRS columns, binds five values instead of seven because
        // the period goes, and orders without the employee columns.
        Classification built =
            definitionsClassification(*c.queue, (*c.queue)[static_cast<std::size_t>(c.chosen)], c.choice);
        EXPECT_EQ(shown(built.filtrado), c.filtrado) << c.what;
        EXPECT_EQ(shown(built.orden).text, c.orden) << c.what;
    }
}

}  // namespace
