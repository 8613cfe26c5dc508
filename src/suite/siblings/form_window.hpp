#pragma once
// The one form window of the sibling declarations: a row of a table to add, change, delete or
// view, each declared field with its control, and for a looked-up code, its list and the
// description of its row. Accepting checks the row, and writes or deletes it in one transaction
// (with the rows the table owns), checking again inside what another user may have changed.

#include <optional>
#include <set>
#include <string>

#include "suite/siblings/declaration.hpp"

namespace suite::siblings {

// Opens the form on `row` for `request` (InsertRecord, ChangeRecord, DeleteRecord or ViewOnly).
// The columns named in `locked` (in upper case) are not editable. Returns the row as it was
// written or deleted, or nullopt when the user left without that.
std::optional<Values> runForm(Context& ctx, const Sibling& declaration, int request, Values row,
                              std::set<std::string> locked);

}  // namespace suite::siblings
