#pragma once
// What the two vouchers share while they feed their pages: the hand-offs to the report shell,
// and the element catalogue read once per run.

#include <functional>
#include <map>
#include <string>

#include "common/context.hpp"
#include "runtime/report/text_file.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::vouchers {

// How a voucher run reaches the frame it runs in.
struct Feed {
    std::function<bool()> next;                             // counts a row; false once cancelled
    std::function<void(const std::string&)> status;         // the progress window's text line
    std::function<void(const report::TextLine&)> textLine;  // the report text file's line
};

// The elements of the catalogue as the run meets them; an element not on file reads blank.
class Elements {
  public:
    explicit Elements(db::Connection& db) : db_{db} {}
    const suite::Cdt& operator()(const std::string& code);

  private:
    db::Connection& db_;
    std::map<std::string, suite::Cdt> known_;
};

// "El original ya fue entregado": an original from the per-employee window met a line whose
// original was printed before.
void tellAlreadyDelivered(Context& ctx);

}  // namespace qvdt::vouchers
