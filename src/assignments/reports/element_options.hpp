#pragma once
// The options window of the reports over a range of the element catalogue: the first and last
// element, each with its lookup, and the assignment type. Its values are the module-wide range
// GLO:CLASE_DOTA_D / GLO:CLASE_DOTA_H and GLO:CLASIF_TPASIG, so each of these windows opens with
// what the last of them left. "Imprimir" is offered only while both ends of the range are filled,
// and the window stays open after each report for another run.

#include <functional>
#include <string>

#include "common/context.hpp"

namespace qvdt {

// What tells one options window of the family from another.
struct ElementOptionsProfile {
    std::string key;              // procedure key: rights, help, per-control rules
    std::string title;            // title of the endowment handling mode
    std::string protectionTitle;  // title when the module handles protective equipment
    // Whether typing a code or choosing the type decides again whether "Imprimir" is offered;
    // otherwise only the opening and the lookup buttons do.
    bool followsTyping = false;
    std::function<void(Context&)> print;  // runs the report with the window's values
};

void elementOptionsWindow(Context& ctx, const ElementOptionsProfile& profile);

// Looks up an element in the catalogue's browse of the common module, starting on `code`; true
// with the chosen code in `code` when the clerk chose one.
bool lookUpElement(Context& ctx, int request, std::string& code);

}  // namespace qvdt
