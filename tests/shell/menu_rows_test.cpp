// The menu tree's rows: which rows a user sees, in which mode, and the search over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "shell/menu_rows.hpp"

namespace {

using qvdt::shell::buildMenu;
using qvdt::shell::MenuRow;
using qvdt::shell::MenuSettings;

std::vector<std::string> captions(const std::vector<MenuRow>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(r.texto);
    return out;
}

// Compares whole captions, trailing blanks included: "Sistema de Inventarios SIESA" does not count
// as "Sistema de Inventarios", and "Manejo de Entregas " needs its final blank.
bool has(const std::vector<MenuRow>& rows, const std::string& caption) {
    auto all = captions(rows);
    return std::find(all.begin(), all.end(), caption) != all.end();
}

auto grantAll = [](const std::string&) { return true; };

TEST(MenuRows, TheRightsFilterHidesFilteredRowsOnly) {
    std::set<std::string> asked;
    MenuSettings settings;
    settings.filtered = true;
    // Builds the inventory branch, in which the refused folder is looked for below.
    settings.inventory = "S";
    auto rows = buildMenu(settings, [&](const std::string& key) {
        asked.insert(key);
        // Refuses one row's key and one folder's key. The comparison is exact, so a key asked in
        // mixed case or with trailing blanks would be granted and its row would stay.
        return key != "QVDT:SLCDTE" && key != "?PROCESAMIENTO";
    });
    EXPECT_TRUE(asked.count("QVDT:SLCDTE")) << "keys are asked clipped and in upper case";
    EXPECT_FALSE(has(rows, "Definición Dotación por Elemento"));
    // Folders of "Dotacion" and the two rows of the second endowment module are always there.
    for (auto always :
         {"Dotación de Empleados", "Transacciones", "Novedades Dotación", "Liquidación de Dotación",
          "Manejo de Entregas ", "Informes", "Consultas", "Registro"})
        EXPECT_TRUE(has(rows, always)) << always;
    // A folder of the inventory branch without its right goes; the rows under it may stay.
    EXPECT_TRUE(has(rows, "Movimiento de Inventarios"));
    // The count below runs from the first row of Inventarios to the end, so a row with the same
    // key further up would not matter.
    auto inventory =
        std::find_if(rows.begin(), rows.end(), [](const MenuRow& r) { return r.modulo == "Inventarios"; });
    // Without this stop a missing branch would leave an empty range, whose count of 0 would pass
    // for a hidden folder.
    ASSERT_NE(inventory, rows.end());
    EXPECT_EQ(std::count_if(inventory, rows.end(),
                            [](const MenuRow& r) { return r.procedimiento == "?PROCESAMIENTO"; }),
              0);

    // The callback now refuses everything, yet the row hidden above is back, so the answer is not
    // heeded when the flag is off.
    settings.filtered = false;
    auto unfiltered = buildMenu(settings, [](const std::string&) { return false; });
    EXPECT_TRUE(has(unfiltered, "Definición Dotación por Elemento")) << "without the flag nothing is asked";
}

TEST(MenuRows, ModeAndSettingsChooseTheRows) {
    // Each case names captions that must show and captions that must not, since a mode can swap
    // one set of rows for another. A caption listed as present in one case and absent in another
    // shows which setting governs it: "Estructura Administrativa" goes with structureHidden in the
    // third and shows without it in the fourth.
    struct Case {
        char mode;
        const char* inventory;
        bool structureHidden;
        std::vector<std::string> present, absent;
    };
    std::vector<Case> cases{
        {'P',
         "N",
         false,
         {"Elementos de Protección Personal", "Informe de Elementos Protección",
          "Definición Elementos por Estructura", "Asignacion Elementos de Protección Personal"},
         {"Informe de Equipos", "Entregas por Período", "Definición Dotación por Elemento", "Equipos",
          "Sistema de Inventarios"}},
        {'p',
         "s",
         false,  // lower case is neither P nor D; "s" builds the inventory branch
         {"Dotación de Empleados", "Informe de Equipos", "Equipos", "Sistema de Inventarios", "Zonas"},
         {"Definición Elementos por Estructura", "Sistema de Inventarios SIESA"}},
        {'A',
         "W",
         true,
         {"Sistema de Inventarios SIESA", "Exportacion para Inventarios Siesa", "Ayuda",
          "Generar Ayuda sobre..."},
         {"Movimiento de Inventarios", "Estructura Administrativa", "Tablas de Estructura Administrativa"}},
        {'D', "", false, {"Estructura Administrativa", "Variables del Sistema"}, {"Sistema de Inventarios"}},
    };
    for (const auto& c : cases) {
        MenuSettings settings{c.mode, c.inventory, c.structureHidden, false};
        auto rows = buildMenu(settings, grantAll);
        // Mode and inventory are printed together before the caption, as in "PN: Equipos".
        for (const auto& p : c.present) EXPECT_TRUE(has(rows, p)) << c.mode << c.inventory << ": " << p;
        for (const auto& a : c.absent) EXPECT_FALSE(has(rows, a)) << c.mode << c.inventory << ": " << a;
    }
}

TEST(MenuRows, RowsAreNumberedCollapsedAndKeyedInUpperCase) {
    auto rows = buildMenu(MenuSettings{'D', "S", false, false}, grantAll);
    ASSERT_GT(rows.size(), 3u);
    // The order number is the index plus one, padded to three digits: index 10 gives "011".
    EXPECT_EQ(rows[0].orden, "001");
    EXPECT_EQ(rows[10].orden, "011");
    EXPECT_EQ(rows[0].proceso, "Qnnet:WinQndt");
    EXPECT_EQ(rows[0].procedimiento, "?DOTACION");
    // Right after the build every folder is collapsed, so only the root shows.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_EQ(rows[i].level<0, std::abs(rows[i + 1].level)> std::abs(rows[i].level)) << rows[i].texto;
    // The sign of a level holds the fold and its absolute value the depth. Before this call a row
    // is negative exactly when the next one lies deeper, as -1 before 2; afterwards every level
    // must be above 0.
    qvdt::shell::expandAll(rows);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const MenuRow& r) { return r.level > 0; }));
}

TEST(MenuRows, SearchStartsAfterTheCurrentRowAndNeverExaminesTheFirst) {
    auto rows = buildMenu(MenuSettings{'D', "N", false, false}, grantAll);
    // The search starts behind the index given and returns an index, or -1 for no match. With the
    // last argument false, part of a caption in any case is enough.
    int cierre = qvdt::shell::findRow(rows, 0, "cierre", false);
    // Stops on -1, which the cast in the next check would turn into a huge index.
    ASSERT_GE(cierre, 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(cierre)].texto, "Cierre de Entregas");
    // Starting from the hit itself shows that the current row is skipped and that the search does
    // not wrap round to the top.
    EXPECT_EQ(qvdt::shell::findRow(rows, cierre, "cierre", false), -1) << "nothing after it";
    EXPECT_EQ(qvdt::shell::findRow(rows, 0, "Dotación de Empleados", true), -1) << "row 1 is never examined";
    // An exact search still ignores case and trailing blanks.
    EXPECT_EQ(qvdt::shell::findRow(rows, 0, "CIERRE DE ENTREGAS  ", true), cierre);
    EXPECT_EQ(qvdt::shell::findRow(rows, 0, "Cierre de", true), -1) << "exact wants the whole caption";
}

TEST(MenuRows, DispatchListsHoldTheirNamesInOrder) {
    // The sizes count entries, so a name added, dropped or entered twice changes them and the
    // number here must follow.
    EXPECT_EQ(qvdt::shell::dotacionList().size(), 28u);
    EXPECT_EQ(qvdt::shell::inventariosList().size(), 36u);
    EXPECT_EQ(qvdt::shell::dotacionList().front(), "QVDT:SLCFORDEF");
    EXPECT_EQ(qvdt::shell::inventariosList().back(), "QVDT:EXPDLESIESA");
}

}  // namespace
