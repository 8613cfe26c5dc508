#pragma once
// The stock of each element: its initial stock, what has been delivered of it and the balance.
//
// QVDT:WINRPTEXISCDT is the options window of the stock report QVDT:RPTEXISCDT, which lists the
// elements of the range and assignment type by description. With inventory handling ("Qvdt:MnjInv"
// "S") the balance is the inventory's stock of each size delivered; otherwise it is the initial
// stock less every delivery. QVDT:RPTEXISCDT_ANTES, for other modules of the suite, lists the
// catalogue rows of the condition its caller left in GLO:FILTRADO, always by the catalogue.
// Every printed element is a line of the text file ("Archivo") and, in the stock report, an
// export row.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "runtime/db/sql.hpp"
#include "runtime/report/layout.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

struct ElementStock {
    double delivered = 0;  // the delivered total
    double balance = 0;
    friend bool operator==(const ElementStock&, const ElementStock&) = default;
};

// The catalogue's figures: every delivery counts against the initial stock.
ElementStock catalogueStock(double initialStock, double delivered);

// What was delivered of an element in one size, the sizes in the server's order.
struct DeliveredSize {
    std::string size;
    double quantity = 0;
};

// The inventory's figures: the delivered total of the lines in state "I" or "1", and the sum of
// the inventory's stock (`stockOf`) of each size delivered, asked once per size; a blank size
// adds to the total but not to the balance.
ElementStock inventoryStock(std::span<const DeliveredSize> sizes,
                            const std::function<double(const std::string&)>& stockOf);

// The figures of the elements, from one statement over the delivery lines read when it is made;
// by the inventory's stock when `inventory`, asked per element and size delivered as the rows are
// printed.
class StockOfElements {
  public:
    StockOfElements(suite::Context& ctx, bool inventory);
    ElementStock of(const suite::Cdt& element) const;

  private:
    suite::Context& ctx_;
    bool inventory_;
    std::map<std::string, std::vector<DeliveredSize>> delivered_;
};

// The layout of the stock report, or of its earlier form, in the module's handling mode.
report::Layout stockLayout(bool earlier, bool protection);

void WinRptExisCdt(Context& ctx);
void RptExisCdt(Context& ctx);
void RptExisCdt_antes(Context& ctx);

}  // namespace qvdt
