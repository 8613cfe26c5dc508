#pragma once
// What an original voucher run changes, gathered while its pages are made and written together
// once they are: the delivery lines it marks delivered ("E") and, for the personalised voucher
// when the settings ask for it, the lines whose stock it issues from the warehouse.
//
// Nothing is written while the pages are made, so a run that fails, is cancelled, or whose
// output can't be written leaves every line and the stock as they were. commit() writes the
// marks and the movements in one transaction; closing the preview afterwards keeps them.
// Marks are written only on lines that are still blank, so two clerks printing the same
// originals at once mark each line once.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::vouchers {

// What the clerk is told first when an original's issue movements can't be written; the error
// text and the engine's words follow.
inline constexpr std::string_view kMovementLineFailed = "ERROR AL INSERTAR? ";

class VoucherEffects {
  public:
    // The line was printed in an original while its state was blank.
    void markDelivered(const suite::Dle& line);
    // The company's copy of an original printed the line of `element`, and the stock is to leave
    // the warehouse now.
    void discharge(const suite::Dle& line, const suite::Cdt& element);

    std::size_t marks() const { return marks_.size(); }
    std::size_t discharges() const { return discharges_.size(); }
    bool empty() const { return marks_.empty() && discharges_.empty(); }

    struct Outcome {
        std::size_t marked = 0;      // lines that took "E" now
        std::size_t discharged = 0;  // lines whose stock left the warehouse now
    };
    // Writes everything in one transaction of the option's connection; throws db::Error, with
    // nothing written, when a statement fails (a StatementStop beginning kMovementLineFailed
    // when it is an issue movement line).
    Outcome commit(Context& ctx);

    struct Key {
        std::string cnsdlc, empleado;
    };
    struct Discharge {
        suite::Dle line;
        std::string articulo;  // the element's inventory article
    };

  private:
    std::vector<Key> marks_;
    std::vector<Discharge> discharges_;
};

}  // namespace qvdt::vouchers
