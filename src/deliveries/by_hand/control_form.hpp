#pragma once
// WVDT:FRMDLC, "Registro de Historia de Entregas": one delivery control recorded, changed,
// deleted or shown by hand, on the DLC buffer that the caller left and with the request in
// GLOBALREQUEST. The form is audited (file code "DLC").
//
// Entering the element of a new control proposes the element's next delivery: its number, a
// period of 60 days from the day after the period of the element's latest delivery, the delivery
// date at the end of that period, and the element's unit cost. An element delivered by structure
// takes the structure kind of the element and a code that the user gives, which must be one of
// the element's rules; the proposal then counts only the controls of that code. The control
// number is the delivery date and the clock, moved on to the next free one when it is taken.
// Deleting a control deletes its lines with it, in the same transaction, and gives back the stock
// that left the warehouse for them.

#include <span>
#include <string>

#include "common/context.hpp"
#include "runtime/values/date.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

// The next delivery of an element, proposed from its earlier controls.
struct DeliveryProposal {
    std::string nro_etg;   // delivery number, as the two-character field keeps it
    values::Date fini;     // period start
    values::Date ffin;     // period end
    values::Date fch_etg;  // delivery date
    friend bool operator==(const DeliveryProposal&, const DeliveryProposal&) = default;
};

// The days of a proposed period.
inline constexpr int kProposedPeriodDays = 60;

// `earlier` are the element's controls (of the same structure code, for an element by
// structure), open or closed, of any period. The period follows the one of the control with the
// latest delivery date; with none, it starts today.
DeliveryProposal proposeNextDelivery(std::span<const suite::Dlc> earlier, values::Date today);

void FrmDlc(Context& ctx);

}  // namespace qvdt
