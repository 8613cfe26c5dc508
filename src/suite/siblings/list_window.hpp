#pragma once
// The one list window of the sibling declarations: a table's rows a page at a time, in the order
// of the chosen tab, with a locator or a search entry for each tab, the buttons that open the
// form on a row, and the buttons of the child lists of the highlighted row. Asked to select, it
// leaves the chosen row in the table's record buffer.

#include <string>
#include <utility>
#include <vector>

#include "suite/siblings/declaration.hpp"

namespace suite::siblings {

// The rights of the procedure being run, as O_VERIFI left them.
struct Rights {
    bool add = false, change = false, remove = false, any = false;
};

Rights rightsOf(const Context& ctx);

// A fixed relation of the list's rows to a parent row: the condition and the values that new
// rows take, and how the parent row is named in the title.
struct Parent {
    db::Sql range;
    std::vector<std::pair<std::string, db::Value>> values;
    std::string title;
};

// Opens the list of `declaration` under `name` for `request` (SelectRecord to choose a row,
// ViewOnly, or none), within the scopes and the range of `arguments` and, for a child list,
// within `parent`. Returns the response: RequestCompleted when a row was chosen.
int runList(Context& ctx, const Sibling& declaration, const std::string& name, int request,
            Arguments arguments, Rights rights, const Parent* parent);

}  // namespace suite::siblings
