#pragma once
// NOM02866, "Comprobantes de Entrega": the window from which the delivery vouchers that employees
// sign are printed. The clerk sets the period, the employee and element ranges, the kind
// ("Original" or "Copia") and an observation; "Informe" asks for the format, classifies, and
// prints the normal or the personalised voucher, or hands the run to the external voucher library
// that the setting "qvdt:formatoV" names.

#include <functional>

#include "common/context.hpp"

namespace qvdt {

void Nom02866(Context& ctx);

namespace vouchers {

// The classification window that "Informe" opens before the vouchers, QVDT:WINCLADLECOMP unless
// another is installed (an empty function puts it back); it leaves GLO:FILTRADO, GLO:ORDEN,
// GLO:ORDEN_DLL and GLO:QCL for them and answers in GLOBALRESPONSE. Install before options start.
void installClassification(std::function<void(Context&)> window);

}  // namespace vouchers
}  // namespace qvdt
