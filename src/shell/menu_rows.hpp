#pragma once
// The rows of the menu tree: every option of the module, with its group, caption, key and the
// procedure it starts, and the rules that decide which rows a user sees.

#include <functional>
#include <string>
#include <vector>

namespace qvdt::shell {

// QPRC: one row of the tree queue, in display order.
struct MenuRow {
    std::string texto;          // QPRC:TEXTO caption shown
    int level = 1;              // QPRC:LEVEL; negative while collapsed
    std::string orden;          // QPRC:ORDEN row number with three digits
    std::string procedimiento;  // QPRC:PROCEDIMIENTO row key, upper case
    std::string proceso;        // QPRC:PROCESO module code of the row
    std::string modulo;         // QPRC:MODULO group: "Dotacion", "Inventarios" or "Ayuda"
    friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

struct MenuSettings {
    char mode = 'A';               // element 240 of GLO:BOTON: "P" protective equipment, else endowment
    std::string inventory;         // the setting "Qvdt:MnjInv"
    bool structureHidden = false;  // element 15 of GLO:BOTON is "S"
    bool filtered = false;         // the rights-filter flag is "1"
};

// Builds the tree as it opens: rows of the groups in order, filtered by `granted` (asked with a
// row's key, clipped and in upper case) where a row is filtered, numbered and collapsed.
std::vector<MenuRow> buildMenu(const MenuSettings& settings,
                               const std::function<bool(const std::string&)>& granted);

// Every row whose next row is deeper gets a negative level, every other a positive one.
void collapse(std::vector<MenuRow>& rows);
void expandAll(std::vector<MenuRow>& rows);

// The search of the tree: the first row after `from` whose caption matches; -1 when none.
int findRow(const std::vector<MenuRow>& rows, int from, const std::string& text, bool exact);

// The procedures that rows of the groups "Dotacion" and "Inventarios" may start, in order.
const std::vector<std::string>& dotacionList();
const std::vector<std::string>& inventariosList();

}  // namespace qvdt::shell
