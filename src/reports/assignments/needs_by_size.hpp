#pragma once
// The needs report by size: for every element of a range (GLO:CLASE_DOTA_D to GLO:CLASE_DOTA_H)
// and every size in which it is assigned, the quantity that the active assignments call for, the
// stock of the element's article in that size, and the quantity on delivery lines still open
// (blank state), side by side, with the element's totals under each column.
//
// "Cantidad" counts only active, sized assignments of employees whom the user may see and who
// are not retired (all of them with GLO:RETIRADOS set). The stock and "Pendiente" belong to the
// element and size whoever holds it, and are asked once for each. Assignments without a size
// count nowhere. The report takes its range and options from the values it was started with.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/context.hpp"
#include "reports/assignments/assignment_rows.hpp"
#include "runtime/report/layout.hpp"
#include "runtime/report/run.hpp"

namespace qvdt {

void RptDteResumido(Context& ctx);  // WNDT:RPTDTERESUMIDO

// Starts the needs report on a thread of its own, as "Resumido por Talla" does, and returns at
// once. The report takes the caller's range, GLO:RETIRADOS and handling mode as they stand now:
// what the caller or anyone else changes afterwards does not reach a report already started.
// `report` runs on the new option with those values (the report itself unless told otherwise).
void startNeedsReport(Context& ctx, Procedure report = RptDteResumido);

namespace assignment_reports {

// One line of the report (QLOC): an element in one size.
struct NeedsLine {
    std::string clase_dota;   // QLOC:CLASE_DOTA element
    std::string descripcion;  // QLOC:DESCRIPCION its description, blank when not in the catalogue
    std::string talla;        // QLOC:TALLA size
    double cantidad = 0;      // QLOC:CANTIDAD what the counted assignments call for
    double saldo = 0;         // QLOC:SALDO stock of the element's article in the size
    double pendiente = 0;     // QLOC:PENDIENTE quantity of the open delivery lines
    double cantid_tot = 0;    // QLOC:CANTID_TOT every active assignment of the element and size
    friend bool operator==(const NeedsLine&, const NeedsLine&) = default;
};

// What belongs to an element and size whoever holds it.
struct SizeFigures {
    std::string descripcion;
    double saldo = 0;
    double pendiente = 0;
};

// The totals of the report, from the active assignments of the range in any order: each one
// with its element, size and quantity, and whether it counts for "Cantidad" (visible, and not
// left out as retired). The lines come in ascending order of element, then size, by byte.
class NeedsTotals {
  public:
    void add(const std::string& element, const std::string& size, double quantity, bool counts);
    // One line per element and size with a counted assignment; `figuresOf` is asked once for each.
    std::vector<NeedsLine> lines(const std::function<SizeFigures(const std::string& element,
                                                                 const std::string& size)>& figuresOf) const;

  private:
    struct Sums {
        double counted = 0;
        double all = 0;
        bool anyCounted = false;
    };
    std::map<std::pair<std::string, std::string>, Sums> sums_;
};

// The layout, with the title of the handling mode (GLO:BOTON element 240 "P").
report::Layout needsLayout(const Glo& glo);
// Totals the assignments of the range and prints the lines on `run`; returns how many.
long feedNeeds(Context& ctx, report::Run& run, Output& output);

}  // namespace assignment_reports
}  // namespace qvdt
