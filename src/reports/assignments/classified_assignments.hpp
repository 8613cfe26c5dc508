#pragma once
// The classified assignment reports: the elements assigned to the employees, filtered, ordered
// and grouped by the levels of the administrative structure that the clerk chose in the
// classification window (GLO:FILTRADO, GLO:ORDEN and GLO:QCL as it left them).
//
// Three variants of one report. By employee with the delivery control, each employee's block
// closes with the signatures of the employee and of Human Resources; by employee, each
// classification group closes with its total quantity; by element, the same, with a receipt
// column when "Con Control de Entrega ?" is ticked. A new page follows every signed block (every
// group in the other two) when GLO:SALTO is set, or when the suite names companies by a
// structure kind (GLO:TRCINDICECIA), so that each page carries the company of its rows.
//
// The rows are the assignments joined with their employees (an assignment whose employee is not
// on file is not among them) and their elements (an element not in the catalogue prints a blank
// description and is not equipment). Employees whom the user may not see, and retired ones
// unless GLO:RETIRADOS is set, are left out. Groups break on the full values of the levels,
// whatever the printed key shows of them.

#include "common/context.hpp"
#include "reports/assignments/assignment_rows.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void RptDteEmpClaCtl(Context& ctx);  // WNDT:RPTDTEEMPCLACTL by employee, with the delivery control
void RptDteEmpCla(Context& ctx);     // WNDT:RPTDTEEMPCLA by employee
void RptDteCla(Context& ctx);        // WNDT:RPTDTECLA by element

namespace assignment_reports {

enum class Classified { ByEmployeeWithControl, ByEmployee, ByElement };

// The layout of a variant with the options of the run (GLO:CTL_ENT, GLO:SALTO, GLO:TRCINDICECIA).
report::Layout classifiedLayout(Classified kind, const Glo& glo);
// Reads the rows that the classification chose and prints them on `run`; returns how many were
// printed. Stops early only when `output` says the clerk cancelled.
long feedClassified(Context& ctx, Classified kind, report::Run& run, Output& output);

}  // namespace assignment_reports
}  // namespace qvdt
