#pragma once
// The windows from which the delivery reports are run after a delivery run.
//
// QVDT:WINRPTDLE, "Informes de Entregas", is the menu that the delivery manager opens: it shows
// the element range of the delivery manager and opens the options windows and the vouchers. While
// it is open GLO:QCL holds the structure levels of the user's company, by which the cost-centre
// entries of the options windows find their level ("CCosto"); it is emptied when the menu closes.
//
// The five options windows are one window and a table of differences:
//   NOM02863               cost centre, employee, element, report kind: detailed or by size
//   NOM02864               office, cost centre, employee, element
//   NOM02865               employee, element, cost centre: retired staff
//   QVDT:WINRPTENTREGAEMP  employee, element: by employee, on the delivery date
//   QVDT:WINRPTDLCCLA      employee, element, report kind, after the classification window
// Each shows its ranges as the last window or report left them, checks a typed code against its
// catalogue (opening the lookup when it is not there), offers a lookup beside every entry, and
// runs its report with "Informe" as many times as the clerk likes. After "from" is typed or
// chosen the "to" bound follows it when it is lower (in QVDT:WINRPTENTREGAEMP only when it is
// blank). Codes are kept whole, so a range never misses a code longer than the entry shows.

#include "common/context.hpp"

namespace qvdt {

void WinRptDle(Context& ctx);

void Nom02863(Context& ctx);
void Nom02864(Context& ctx);
void Nom02865(Context& ctx);
void WinRptEntregaEmp(Context& ctx);
void WinRptDlcCla(Context& ctx);

}  // namespace qvdt
