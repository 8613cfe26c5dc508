#pragma once
// The one writer of the inventory movements of deliveries: the stock that leaves the warehouse
// for an employee (an issue, "CR") and the stock that comes back (a return, "DB").
//
//     InventoryMovements issues{ctx, MovementKind::Issue, ctx.glo.compania, ctx.glo.traninvsalida};
//     issues.move(line, article, ctx.glo.fch_etg, control.cnsdlc);   // header once, then the line
//     issues.recalculate();                                            // balances of what moved
//
// An issue takes the stock from the warehouse GLO:BODEGA of the company given. A return gives
// each line's stock back to the company and warehouse of the issue it undoes (the header named
// by DLE:MVI_SALIDA), whoever returns it and under whichever company the option runs; only a
// line whose issue document is no longer on record comes back to the company given and
// GLO:BODEGA. A writer writes one document header (MVI) for each company and warehouse the first
// time it moves stock there and shares it with every later movement there; its document is the
// control number given then, cut to 16 characters. Each movement line keeps the whole size moved
// (MVM:TALLA) besides the four characters of MVM:UNDCIAL, and the balances follow the whole size.
// A line's stock leaves the warehouse at most once: an issue records its header in the line
// (DLE:MVI_SALIDA), a line that has one is not issued again, and a return clears it; the caller
// stores the line. Movement lines are written in bulk and the balances of each article are
// recalculated once per warehouse and month moved. Everything runs inside the caller's
// transaction: after a rollback the caller calls forgetHeader() (or rollBackTo() with a mark taken
// when the transaction began), so that the next movement writes a new header.
// Failures throw db::Error: a header that cannot be written fails the movement; movement lines
// that cannot be written throw MovementLineFailed, so that each caller tells it in its own words.
// A writer belongs to its option's thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/context.hpp"
#include "runtime/db/connection.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

enum class MovementKind { Issue, Return };

// The movement lines (MVM) could not be written.
struct MovementLineFailed : db::Error {
    explicit MovementLineFailed(const db::Error& cause) : db::Error{cause} {}
};

class InventoryMovements {
  public:
    // `company`: where an issue takes stock from; for a return, where a line whose issue is no
    // longer on record comes back to.
    InventoryMovements(Context& ctx, MovementKind kind, std::string company, std::string transaction);
    ~InventoryMovements();
    InventoryMovements(const InventoryMovements&) = delete;
    InventoryMovements& operator=(const InventoryMovements&) = delete;

    // Moves the stock of `line` (its quantity, in its size) as `article`, in the month of
    // `monthOf`. An issue of a line already issued, or a return of one that was not, moves
    // nothing and returns false.
    bool move(suite::Dle& line, std::string_view article, values::Date monthOf, std::string_view document);
    // Moves `quantity` of `article` in `size` and marks no line: what a change of a line whose
    // stock already left issues more, or gives back, so that its one issue stays what it holds.
    // It moves in the company and warehouse of that issue, the header `issuedBy`.
    void moveQuantity(std::string_view article, std::string_view size, double quantity, values::Date monthOf,
                      std::string_view document, std::int64_t issuedBy);
    // Writes the movement lines still pending and brings the balances of the articles moved up
    // to date.
    void recalculate();
    // The option byte handed to each balance recalculation (0 unless the writer says otherwise).
    void setBalanceOption(int option) { balanceOption_ = option; }
    // The headers are gone with a rolled-back transaction: the next movement writes a new one.
    void forgetHeader();
    // Drops the movement lines not yet written (their transaction was rolled back).
    void discardPending();
    // The headers written so far, to hand to rollBackTo() when a later transaction fails.
    std::size_t mark() const { return headers_.size(); }
    // A transaction begun at `mark` was rolled back: its pending lines and the headers it wrote
    // are gone, those written before it stay.
    void rollBackTo(std::size_t mark);

    // The header of an issue writer (0 until it has moved stock).
    std::int64_t header() const { return headers_.empty() ? 0 : headers_.front().id; }
    // The year and month of a date as the inventory keeps them: "2026", "03".
    static std::pair<std::string, std::string> monthTexts(values::Date date);

  private:
    // Where stock is kept: a company's warehouse.
    struct Place {
        std::string company, warehouse;
        auto operator<=>(const Place&) const = default;
    };
    struct Header {
        Place place;
        std::int64_t id = 0;
        std::string document;
    };
    // The company and warehouse that the issue `header` took its stock from; the writer's own
    // when that document is not on record.
    Place placeOfIssue(std::int64_t header);
    Place ownPlace() const;
    const Header& headerAt(const Place& place, values::Date monthOf, std::string_view document);
    void write(const Place& place, std::string_view article, std::string_view size, double quantity,
               values::Date monthOf, std::string_view document);
    struct Pending;
    Context& ctx_;
    MovementKind kind_;
    std::string company_;
    std::string transaction_;
    std::vector<Header> headers_;                // in the order written
    std::map<std::int64_t, Place> issuePlaces_;  // issue header → where its stock came from
    int balanceOption_ = 0;
    std::unique_ptr<Pending> pending_;
};

// One movement that a change of an issued line needs.
struct StockChange {
    MovementKind kind;
    std::string size;
    double quantity = 0;
};

// What changing a line whose stock left (DLE:MVI_SALIDA set) from `before` to `after` moves, so
// that what left the warehouse for it is what it now holds: the difference of its quantity, or,
// when its size changed, all of the old size back and all of the new size out. Nothing for a
// line whose stock never left.
std::vector<StockChange> issuedLineChange(const suite::Dle& before, const suite::Dle& after);

// The stock that follows the change or the deletion of a line whose stock already left, for a
// form that changes lines: an issue writer and a return writer, each made (with its header) the
// first time it moves, with the transactions GLO:TRANINVSALIDA and GLO:TRANINVDEVOLU. What more
// leaves and what comes back moves in the company and warehouse of the line's issue; the company
// given stands in only for an issue whose document is no longer on record.
// Everything runs inside the form's transaction; after a rollback, rolledBack().
class ChangedLineStock {
  public:
    ChangedLineStock(Context& ctx, std::string company);
    ~ChangedLineStock();
    // Moves what changing `before` (the line as stored) into `after` needs, as `article`, in the
    // month of `monthOf`, under `document`; brings the balances up to date. True when it moved.
    bool move(const suite::Dle& before, const suite::Dle& after, std::string_view article,
              values::Date monthOf, std::string_view document);
    // Gives back all that left the warehouse for `line` (as stored), which is being deleted;
    // true when it moved. Nothing for a line whose stock never left.
    bool removed(const suite::Dle& line, std::string_view article, values::Date monthOf,
                 std::string_view document);
    // The form's transaction was rolled back: nothing moved stays pending and the headers are gone.
    void rolledBack();

  private:
    Context& ctx_;
    std::string company_;
    std::unique_ptr<InventoryMovements> issues_, returns_;
};

// Gives back all that left the warehouse for the lines that `where` picks (a " WHERE …" over
// DLE), which the caller deletes next in the same transaction: each line under its element's
// stock article, to the company and warehouse of its issue, in the month of `monthOf`, with its
// control number as the document, and the balances brought up to date. Every line picked is read
// under lock, so that an original voucher printed meanwhile by another user waits and then finds
// nothing left to issue. Returns how many lines gave their stock back; a line whose stock never
// left moves nothing.
std::size_t giveBackBeforeDeleting(Context& ctx, InventoryMovements& returns, const db::Sql& where,
                                   values::Date monthOf);

// The article under which an element's stock moves: its inventory article, or the element's
// own code when it has none.
std::string stockArticle(const suite::Cdt& element);
// The same for the element of that code, read from the catalogue; the code itself when the
// catalogue no longer holds it.
std::string stockArticleOf(db::Connection& conn, std::string_view element);

}  // namespace qvdt
