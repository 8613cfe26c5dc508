#pragma once
// The procedure that runs every sibling declaration, in its list window or its form window.
//
//     run(ctx, *declarationOf("QVCO9:BRWCDT"), "QVCO9:BRWCDT", Opens::List);
//
// run() is the procedure as the suite calls it: it takes the caller's request and the texts of
// a call with parameters, asks for the user's right to the name, and opens the list or the form
// as the request says (select 4 and view only 6 the list; insert, change, delete 1, 2, 3 the
// form on the row in the table's record buffer; none: what the name opens). It answers in
// GLOBALRESPONSE and leaves the caller's rights (BRF:A_…) and BRF:PROCESO as they were.

#include <string>

#include "suite/siblings/declaration.hpp"

namespace suite::siblings {

void run(Context& ctx, const Sibling& declaration, const std::string& name, Opens opens);

// The condition, on the table of `declaration`, that limits its rows to the scopes that hold a
// value for this option and to the range that the call's texts give. Empty for every row.
db::Sql scopeCondition(Context& ctx, const Sibling& declaration, const Arguments& arguments);

// The column of EMP that holds an employee's code for a structure kind ("Oficio" -> "OFICIO"),
// or blank when the kind has none.
std::string employeeColumnOf(std::string_view kind);

}  // namespace suite::siblings
