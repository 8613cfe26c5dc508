#include "suite/tables/all.hpp"

#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"
#include "suite/tables/inventory.hpp"
#include "suite/tables/payroll.hpp"
#include "suite/tables/sheet.hpp"
#include "suite/tables/structure.hpp"
#include "suite/tables/system.hpp"

namespace suite {

std::vector<const db::TableInfo*> allTables() {
    return {
        &Esq::table(),
        // Companies, then the suite's settings, users and rights.
        &Ciu::table(),
        &Epr::table(),
        &Vsv::table(),
        &Gru::table(),
        &Usu::table(),
        &Prm::table(),
        &Spr::table(),
        &Scc::table(),
        &Sfl::table(),
        &Sfc::table(),
        &Ayd::table(),
        &Aud::table(),
        // The administrative structure and its catalogues.
        &Dtr::table(),
        &Trc::table(),
        &Dts::table(),
        &Dtx::table(),
        &Ofi::table(),
        &Cco::table(),
        // Payroll and employees.
        &Tnm::table(),
        &Esso::table(),
        &Vsy::table(),
        &Emp::table(),
        &Emr::table(),
        &Hsl::table(),
        // Inventory catalogues.
        &Art::table(),
        &Bdg::table(),
        &Tra::table(),
        &Cai::table(),
        // Elements, their technical sheet, rules, assignments and deliveries.
        &Cdt::table(),
        &Plx::table(),
        &Cdtp::table(),
        &Cdtx::table(),
        &Drs::table(),
        &Dte::table(),
        &Cpdt::table(),
        &Dlc::table(),
        &Dle::table(),
        // Balances and movements.
        &Sai::table(),
        &Mvi::table(),
        &Mvm::table(),
    };
}

}  // namespace suite
