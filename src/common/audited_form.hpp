#pragma once
// The shell of the update forms of audited tables: the table's rights and field rules, a field
// history, the action message of the request, and the audit trail of every completed change.
//
//     SecuredWindow window{ctx, "Wvdt:FrmDLC", "Registro de Historia de Entregas", {...}};
//     if (!window) return;
//     AuditedForm<Dlc> form{ctx, window, dlcForm, ctx.buffer<Dlc>()};   // before the window opens
//     ...priming of an insert...
//     window.run(layout, [&] { form.opened(); });
//     // "Aceptar":  form.complete([&] { db::insert(ctx.db(), record); });
//     form.closed();
//
// complete() stores the change and both record images in the audit log in one transaction, so a
// change is never kept without its entries, nor an entry without its change. A change that alters
// no byte of the record writes no entries; a delete always writes them. A table whose rights lock
// it closes the form as soon as it opens. An object belongs to its option's thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.hpp"
#include "common/security.hpp"
#include "runtime/db/table.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

// Where a form shows the message of its request.
enum class ActionPlace {
    None,        // not shown
    StatusLine,  // in the form's status line (a label bound to FormShell::statusLine)
    Title,       // as the window's title
};

// What differs between the audited forms.
struct AuditedFormProfile {
    std::string file;  // the table's file code for its rights, field rules and audit log ("DLC")
    // Columns whose entries take field rules, in order; an entry is named "?<file>:<column>".
    std::vector<std::string> ruleFields;
    // Columns whose entries the history key fills with the value of the last record saved.
    std::vector<std::string> historyFields;
    // Columns that must not be left blank (or 0) before the field rules change them.
    std::vector<std::string> requiredFields;
    ActionPlace place = ActionPlace::None;
    std::string viewing, inserting, changing, deleting;  // action messages; empty = none
};

// The characters of the record image handed to the audit log.
inline constexpr std::size_t kLogImageCharacters = 1500;

// A record as one text, field after field in record order, each at its width: a text blank-padded
// to its capacity, a real in 20 characters with four decimals, an integer in 11, a date as eight
// digits (eight blanks for none) and a time as eight digits of hundredths.
std::string recordImage(const db::TableInfo& table, const std::vector<db::Value>& fields);

template <db::Declared R>
std::string recordImage(const R& record) {
    std::vector<db::Value> fields;
    for (const auto& c : R::table().boundColumns())
        if (c.get) fields.push_back(c.get(record));
    return recordImage(R::table(), fields);
}

// The image as the audit log takes it: padded with blanks or cut to 1500 characters.
std::string logImage(std::string_view image);

// The record-independent part of the shell.
class FormShell {
  public:
    FormShell(Context& ctx, SecuredWindow& window, AuditedFormProfile profile);
    FormShell(const FormShell&) = delete;
    FormShell& operator=(const FormShell&) = delete;
    virtual ~FormShell() = default;

    int request() const { return window_.request(); }
    bool viewOnly() const { return request() == suite::ViewOnly; }
    // The message of the request (empty when the form shows none for it).
    std::string actionMessage() const;

    // The status line for a form whose action message shows there.
    std::string statusLine;

    // Runs once the window is on screen: a locked table closes the form; otherwise the field
    // rules are applied and the action message is shown.
    void opened();

    // Completes the request: checks the required entries, then runs `write` (which stores the
    // record and whatever goes with it) and the audit entries as one unit of work. On success
    // the history takes the record, the response is "completed" and the window closes. A failed
    // statement is shown in the stop dialog and rolls everything back; the form stays open.
    bool complete(const std::function<void()>& write);

    // After the window has closed: the caller's response.
    void closed();

    bool completed() const { return completed_; }
    // Whether the column's entry is required now (after the field rules).
    bool required(std::string_view column) const;

  protected:
    virtual std::string currentImage() const = 0;
    virtual bool blank(std::string_view column) const = 0;
    virtual void remember() = 0;                         // the history takes the record
    virtual void recall(const std::string& column) = 0;  // the field takes the history's value
    void setBefore(std::string image) { before_ = std::move(image); }
    std::string control(std::string_view column) const {
        return "?" + profile_.file + ":" + std::string{column};
    }

    Context& ctx_;
    SecuredWindow& window_;
    AuditedFormProfile profile_;

  private:
    void applyFieldRules(const std::string& flags);
    void audit(const std::string& after);

    std::string label_;
    std::string before_;
    std::vector<std::string> required_;  // columns
    bool completed_ = false;
};

// The shell over one table's record buffer.
template <db::Declared R>
class AuditedForm : public FormShell {
  public:
    // `record` is the buffer the form edits, as the caller left it; for an insert the before
    // image is all blanks. Call before the insert is primed.
    AuditedForm(Context& ctx, SecuredWindow& window, AuditedFormProfile profile, R& record)
        : FormShell{ctx, window, std::move(profile)}, record_{record} {
        setBefore(request() == suite::InsertRecord ? std::string(recordImage(R{}).size(), ' ')
                                                   : recordImage(record_));
    }

  protected:
    std::string currentImage() const override { return recordImage(record_); }
    bool blank(std::string_view column) const override {
        db::Value v = R::table().get(record_, column);
        if (std::holds_alternative<std::string>(v)) return values::clip(std::get<std::string>(v)).empty();
        if (std::holds_alternative<double>(v)) return std::get<double>(v) == 0;
        if (std::holds_alternative<std::int64_t>(v)) return std::get<std::int64_t>(v) == 0;
        if (std::holds_alternative<values::Date>(v)) return std::get<values::Date>(v).isNull();
        return std::holds_alternative<db::Null>(v);
    }
    void remember() override { history() = record_; }
    void recall(const std::string& column) override {
        R::table().set(record_, column, R::table().get(history(), column));
    }

  private:
    // The last record this form saved on the option's thread; blank until the first save.
    R& history() {
        auto& slot = ctx_.buffer<FormHistories>().records[profile_.file + "|" + window_.key()];
        if (!slot) slot = std::make_shared<R>();
        return *static_cast<R*>(slot.get());
    }
    struct FormHistories {
        std::map<std::string, std::shared_ptr<void>> records;
    };

    R& record_;
};

}  // namespace qvdt
