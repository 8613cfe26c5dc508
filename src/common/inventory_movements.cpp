/*
 * Writes stock issues and returns as document headers plus movement lines, then has the balances
 * recalculated. A movement first settles its place, finds or inserts the header for that place,
 * and queues a line in Pending; recalculate() flushes the queue and goes through what moved.
 * ChangedLineStock builds on this for edited or deleted lines, turning the difference into
 * movements through one issue writer and one return writer. Headers are inserted at once and lines
 * later, so a rollback must also reset the writer's memory of both.
 */
#include "common/inventory_movements.hpp"

#include <cstdio>
#include <map>
#include <vector>

#include "runtime/db/records.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/article_stock.hpp"
#include "suite/tables/inventory.hpp"

namespace qvdt {

// What a writer has yet to finish: the lines not written and the keys whose balances are out of
// date. flush() empties only the lines, so `moved` still covers batches written earlier.
struct InventoryMovements::Pending {
    explicit Pending(db::Connection& connection) : connection{connection} {}
    void flush() {
        try {
            db::load(connection, lines);
        } catch (const db::Error& error) {
            throw MovementLineFailed{error};
        }
        // Reached only when the load succeeded; after a failure the lines stay queued until
        // discardPending() drops them.
        lines.clear();
    }
    db::Connection& connection;
    std::vector<suite::Mvm> lines;
    // Warehouse, article, year and month of what moved.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> moved;
};

InventoryMovements::InventoryMovements(Context& ctx, MovementKind kind, std::string company,
                                       std::string transaction)
    : ctx_{ctx},
      kind_{kind},
      company_{std::move(company)},
      transaction_{std::move(transaction)},
      pending_{std::make_unique<Pending>(ctx.db())} {}

// Defined here because unique_ptr needs the complete Pending type to destroy it. Lines still
// queued are not written on destruction, so recalculate() has to be called before.
InventoryMovements::~InventoryMovements() = default;

std::pair<std::string, std::string> InventoryMovements::monthTexts(values::Date date) {
    char month[8];
    std::snprintf(month, sizeof month, "%02u", date.month());
    return {std::to_string(date.year()), month};
}

std::string stockArticle(const suite::Cdt& element) {
    std::string_view article = values::clip(element.articulo);
    return std::string{article.empty() ? values::clip(element.clase_dota) : article};
}

std::string stockArticleOf(db::Connection& conn, std::string_view element) {
    auto found = db::fetch<suite::Cdt>(conn, {std::string{element}});
    return found ? stockArticle(*found) : std::string{values::clip(element)};
}

std::size_t giveBackBeforeDeleting(Context& ctx, InventoryMovements& returns, const db::Sql& where,
                                   values::Date monthOf) {
    auto& conn = ctx.db();
    // All the lines, not only those issued now: one issued after this read would go unreturned.
    auto lines = db::select<suite::Dle>(
        conn, db::Sql{where} << " ORDER BY CNSDLC, EMPLEADO" << conn.dialect().lockRows());
    std::map<std::string, std::string> articles;  // element → the article its stock moves as
    std::size_t given = 0;
    for (auto& line : lines) {
        // move() would refuse this line as well; skipping it first saves the catalogue lookup.
        if (line.mvi_salida == 0) continue;
        auto article = articles.find(line.clase_dota);
        if (article == articles.end())
            article = articles.emplace(line.clase_dota, stockArticleOf(conn, line.clase_dota)).first;
        // The return clears mvi_salida only in this copy of the line, which is enough because the
        // caller deletes the rows.
        if (returns.move(line, article->second, monthOf, line.cnsdlc)) ++given;
    }
    if (given > 0) returns.recalculate();
    return given;
}

bool InventoryMovements::move(suite::Dle& line, std::string_view article, values::Date monthOf,
                              std::string_view document) {
    bool issue = kind_ == MovementKind::Issue;
    // Refuses the two cases with nothing to do: an issue when mvi_salida is, say, 17, and a return
    // when it is 0.
    if (issue == (line.mvi_salida != 0)) return false;
    // For a return the place has to be read before mvi_salida is cleared below, since that number
    // is the link to the issue.
    const Place place = issue ? ownPlace() : placeOfIssue(line.mvi_salida);
    write(place, article, line.tll_dte, line.cnt_etg, monthOf, document);
    // write() has already found or inserted the header for this place, so headerAt() only looks it
    // up here. The line is marked last: if write() throws, it keeps its former state.
    line.mvi_salida = issue ? headerAt(place, monthOf, document).id : 0;
    return true;
}

void InventoryMovements::moveQuantity(std::string_view article, std::string_view size, double quantity,
                                      values::Date monthOf, std::string_view document,
                                      std::int64_t issuedBy) {
    write(placeOfIssue(issuedBy), article, size, quantity, monthOf, document);
}

InventoryMovements::Place InventoryMovements::ownPlace() const {
    return {std::string{values::clip(company_)}, std::string{values::clip(ctx_.glo.bodega)}};
}

InventoryMovements::Place InventoryMovements::placeOfIssue(std::int64_t header) {
    if (header == 0) return ownPlace();
    auto known = issuePlaces_.find(header);
    if (known != issuePlaces_.end()) return known->second;
    auto mvi = db::first<suite::Mvi>(ctx_.db(), db::Sql{" WHERE CNSMVI = "} << header);
    // The fallback is remembered like a place found, so the header is looked up once until a
    // rollback clears the map.
    Place place = mvi ? Place{mvi->compania, mvi->bodega} : ownPlace();
    issuePlaces_.emplace(header, place);
    return place;
}

// Headers are matched by place alone: the first movement there fixes month and document, and a
// later one with another month or document shares that header. The reference points into headers_
// and holds only until the next header is added.
const InventoryMovements::Header& InventoryMovements::headerAt(const Place& place, values::Date monthOf,
                                                               std::string_view document) {
    for (const Header& h : headers_)
        if (h.place == place) return h;
    auto [year, month] = monthTexts(monthOf);
    suite::Mvi mvi;
    mvi.compania = place.company;
    mvi.bodega = place.warehouse;
    mvi.ano = year;
    mvi.mes = month;
    mvi.trans = transaction_;
    mvi.f_trans = values::Clock::now().date;
    mvi.docto = std::string{values::cutToCharacters(values::clip(document), 16)};
    mvi.usuario = ctx_.glo.usuario;
    mvi.grupo = ctx_.brf.grupo;
    db::insert(ctx_.db(), mvi);
    // Remembered only after the insert succeeded, so a failed insert leaves no header behind for
    // later movements to use.
    headers_.push_back({place, mvi.cnsmvi, mvi.docto});
    return headers_.back();
}

void InventoryMovements::write(const Place& place, std::string_view article, std::string_view size,
                               double quantity, values::Date monthOf, std::string_view document) {
    bool issue = kind_ == MovementKind::Issue;
    auto [year, month] = monthTexts(monthOf);
    values::Moment now = values::Clock::now();
    const Header& header = headerAt(place, monthOf, document);
    suite::Mvm mvm;
    mvm.compania = place.company;
    mvm.bodega = place.warehouse;
    mvm.ano = year;
    mvm.mes = month;
    // The line takes number and document from the shared header, but year and month from its own
    // call.
    mvm.cnsmvi = header.id;
    mvm.trans = transaction_;
    mvm.f_trans = now.date;
    mvm.articulo = std::string{article};
    mvm.docto = header.document;
    mvm.cronologia = std::to_string(now.time.value());
    mvm.q_mvmes = quantity;
    mvm.und = "UND";
    mvm.undcial = std::string{values::cutToCharacters(values::clip(size), 4)};
    mvm.talla = std::string{values::clip(size)};
    // The direction lies here, not in the sign of the quantity: both kinds store the quantity as
    // it was given.
    mvm.db_cr = issue ? "CR" : "DB";
    mvm.usuario = ctx_.glo.usuario;
    mvm.fecha = now.date;
    mvm.hora = now.time;
    pending_->lines.push_back(std::move(mvm));
    // Bounds the queue on long runs. It also means that a movement, and not only recalculate(),
    // can throw MovementLineFailed.
    if (pending_->lines.size() == 5000) pending_->flush();
    pending_->moved.insert({place.warehouse, std::string{article}, year, month});
}

// With the same size, 5 to 8 gives an issue of 3 and 5 to 2 a return of 3. With the size going
// from 38 to 40 and the quantity from 5 to 4, it gives a return of 5 in 38 and then an issue of 4
// in 40.
std::vector<StockChange> issuedLineChange(const suite::Dle& before, const suite::Dle& after) {
    if (before.mvi_salida == 0) return {};
    std::string_view from = values::clip(before.tll_dte), to = values::clip(after.tll_dte);
    std::vector<StockChange> out;
    auto add = [&](MovementKind kind, std::string_view size, double quantity) {
        // Drops empty movements, so a line whose size and quantity are unchanged yields an empty
        // list.
        if (quantity != 0) out.push_back({kind, std::string{size}, quantity});
    };
    if (from != to) {
        add(MovementKind::Return, from, before.cnt_etg);
        add(MovementKind::Issue, to, after.cnt_etg);
    } else if (after.cnt_etg > before.cnt_etg) {
        add(MovementKind::Issue, to, after.cnt_etg - before.cnt_etg);
    } else {
        add(MovementKind::Return, to, before.cnt_etg - after.cnt_etg);
    }
    return out;
}

void InventoryMovements::recalculate() {
    // The queued lines go to the database before any balance is recalculated for them.
    pending_->flush();
    for (const auto& [warehouse, article, year, month] : pending_->moved) {
        qvlqfi::Ptr ptr;
        ptr.trans = transaction_;
        ptr.articulo = article;
        ptr.tipo = kind_ == MovementKind::Issue ? "CR" : "DB";
        qvlqfi::saldoartab(ctx_, ptr, warehouse, year, month, balanceOption_);
    }
    // Cleared only once the whole loop has run; the set holds each warehouse, article and month
    // once, however many lines moved.
    pending_->moved.clear();
}

void InventoryMovements::forgetHeader() {
    rollBackTo(0);
}

void InventoryMovements::rollBackTo(std::size_t mark) {
    discardPending();
    // Headers are kept in the order written, so with three headers and a mark of 1 the first stays
    // and the other two go.
    if (mark < headers_.size()) headers_.resize(mark);
    // An issue written in the rolled-back transaction is gone with it.
    issuePlaces_.clear();
}

void InventoryMovements::discardPending() {
    // A fresh object drops the queued lines and the keys awaiting recalculation together.
    pending_ = std::make_unique<Pending>(ctx_.db());
}

ChangedLineStock::ChangedLineStock(Context& ctx, std::string company)
    : ctx_{ctx}, company_{std::move(company)} {}

ChangedLineStock::~ChangedLineStock() = default;

bool ChangedLineStock::move(const suite::Dle& before, const suite::Dle& after, std::string_view article,
                            values::Date monthOf, std::string_view document) {
    auto changes = issuedLineChange(before, after);
    for (const StockChange& change : changes) {
        bool issue = change.kind == MovementKind::Issue;
        auto& writer = issue ? issues_ : returns_;
        if (!writer)
            writer = std::make_unique<InventoryMovements>(
                ctx_, change.kind, company_, issue ? ctx_.glo.traninvsalida : ctx_.glo.traninvdevolu);
        // Both kinds pass the stored line's issue header, so what comes back and what more leaves
        // use the same place. The line keeps that header number, as moveQuantity() does not touch
        // it.
        writer->moveQuantity(article, change.size, change.quantity, monthOf, document, before.mvi_salida);
        writer->recalculate();  // written in the order of the changes
    }
    return !changes.empty();
}

bool ChangedLineStock::removed(const suite::Dle& line, std::string_view article, values::Date monthOf,
                               std::string_view document) {
    // A line that holds nothing: all it held comes back, in its own size.
    suite::Dle gone = line;
    gone.cnt_etg = 0;
    // Only the quantity differs, so a line holding 5 becomes one return of 5; a line with no issue
    // header gives no change and the result is false.
    return move(line, gone, article, monthOf, document);
}

// The writers themselves are kept, and their next movement inserts a new header.
void ChangedLineStock::rolledBack() {
    for (auto* writer : {issues_.get(), returns_.get()})
        if (writer) {
            writer->discardPending();
            writer->forgetHeader();
        }
}

}  // namespace qvdt
