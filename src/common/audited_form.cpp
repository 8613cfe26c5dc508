/*
 * Takes an update form from its opening to the response its caller sees, keeping an audit log
 * beside the table. The constructor reads the table's label and hooks the history key; opened
 * applies the flags and field rules to the window's entries; complete checks the required columns
 * and stores the record and its log entries together; closed passes on the outcome. recordImage
 * turns a record into text laid out column by column, so the states before and after can be
 * compared as strings.
 */
#include "common/audited_form.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/pass_through.hpp"
#include "runtime/values/clock.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {

namespace {

// The caller must pass the exact type the format names, hence the casts to long long and int;
// output beyond 63 characters would be cut.
std::string printed(const char* format, auto value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool sameColumn(std::string_view a, std::string_view b) {
    return values::equalsNoCase(a, b);
}

}  // namespace

std::string recordImage(const db::TableInfo& table, const std::vector<db::Value>& fields) {
    std::string image;
    std::size_t field = 0;
    for (const db::ColumnInfo& column : table.columns()) {
        // A twin has no entry in fields, so field moves on only for the other columns: with
        // columns A, a twin and B, fields[1] belongs to B.
        if (column.kind == db::ColumnKind::Twin) continue;
        const db::Value& value = field < fields.size() ? fields[field] : db::Value{};
        ++field;
        switch (column.kind) {
            case db::ColumnKind::Text:
                image +=
                    values::padRight(values::stored(db::asText(value), column.capacity), column.capacity);
                break;
            case db::ColumnKind::Real:
                // 12.5 becomes "12.5000" behind 13 blanks.
                image += printed("%20.4f", db::asReal(value));
                break;
            case db::ColumnKind::Integer:
            case db::ColumnKind::Identity:
                image += printed("%11lld", static_cast<long long>(db::asInteger(value)));
                break;
            case db::ColumnKind::Date: {
                values::Date date = db::asDate(value);
                image += date ? date.digits8() : std::string(8, ' ');
                break;
            }
            case db::ColumnKind::Time:
                image += printed("%08d", static_cast<int>(db::asTime(value).value()));
                break;
            case db::ColumnKind::Twin:
                break;
        }
    }
    return image;
}

std::string logImage(std::string_view image) {
    return values::padRight(image, kLogImageCharacters);
}

FormShell::FormShell(Context& ctx, SecuredWindow& window, AuditedFormProfile profile)
    : ctx_{ctx}, window_{window}, profile_{std::move(profile)}, required_{profile_.requiredFields} {
    // The history key brings back, in a history field, its value in the last record saved.
    window_.onKey(ui::KeyCode::History, [this] {
        const std::string& focused = window_.keyControl();
        for (const std::string& column : profile_.historyFields)
            if (sameColumn(focused, control(column))) recall(column);
    });
    // The first 18 characters are the table's label for the log; when they are blank, audit writes
    // nothing.
    label_ = std::string{values::clip(brf55::leersfl(ctx_, profile_.file).substr(0, 18))};
    std::vector<brf55::FieldEntry> fields;
    for (const std::string& column : profile_.ruleFields) fields.push_back({control(column), profile_.file});
    window_.setFieldQueue(std::move(fields));
}

std::string FormShell::actionMessage() const {
    switch (request()) {
        case suite::ViewOnly:
            return profile_.viewing;
        case suite::InsertRecord:
            return profile_.inserting;
        case suite::ChangeRecord:
            return profile_.changing;
        case suite::DeleteRecord:
            return profile_.deleting;
        default:
            return {};
    }
}

void FormShell::opened() {
    std::string flags = brf55::leersfl(ctx_, profile_.file);
    // A short or empty entry is filled with blanks, so positions 18 to 20 can be read and count as
    // not set.
    flags.resize(21, ' ');
    if (flags[20] == '1') {
        // The table may not be maintained with its forms: closed before any input, silently.
        window_.close();
        return;
    }
    if (flags[18] == '1') applyFieldRules(flags);
    std::string message = actionMessage();
    if (!message.empty()) {
        if (profile_.place == ActionPlace::Title) window_.setTitle(message);
        if (profile_.place == ActionPlace::StatusLine) statusLine = message;
    }
}

void FormShell::applyFieldRules(const std::string& flags) {
    // Per group when the second flag is a digit other than 0; else the rules common to all.
    std::string group = std::atoi(flags.substr(19, 1).c_str()) == 0 ? std::string{} : ctx_.brf.grupo;
    for (const std::string& column : profile_.ruleFields) {
        std::string entry = control(column);
        brf55::FieldRule rule = brf55::leersfc(ctx_, profile_.file, entry, group);
        if (!rule.found) continue;
        if (!values::clip(rule.prompt).empty())
            window_.setCaption(entry, std::string{values::clip(values::cutToCharacters(rule.prompt, 20))});
        // Stands apart from the chain below, so an entry can be disabled for a change and also
        // hidden or made required.
        if (request() == suite::ChangeRecord && rule.disableOnChange) window_.disable(entry);
        // Only the first of these that is set applies.
        if (rule.hide) {
            window_.hide(entry);
        } else if (rule.disable) {
            window_.disable(entry);
        } else if (rule.notRequired) {
            std::erase_if(required_, [&](const std::string& c) { return sameColumn(c, column); });
        } else if (rule.required) {
            if (!required(column)) required_.push_back(column);
        }
    }
}

bool FormShell::required(std::string_view column) const {
    return std::any_of(required_.begin(), required_.end(),
                       [&](const std::string& c) { return sameColumn(c, column); });
}

bool FormShell::complete(const std::function<void()>& write) {
    if (viewOnly()) {
        window_.close();
        return false;
    }
    // A record about to be deleted need not be complete.
    if (request() != suite::DeleteRecord) {
        for (const std::string& column : required_)
            if (blank(column)) {
                window_.focus(control(column));
                return false;
            }
    }
    // The image is taken after write has run, so whatever write sets in the record is in the log
    // too.
    bool done = unitOfWork(ctx_, StopForm::Full, profile_.file, [&] {
        write();
        audit(currentImage());
    });
    if (!done) return false;
    remember();
    completed_ = true;
    window_.response = suite::RequestCompleted;
    window_.close();
    return true;
}

void FormShell::audit(const std::string& after) {
    if (label_.empty()) return;
    int action = request();
    // The full images are compared, before the cut to 1500 characters, so a change further along
    // still counts. A delete can leave the record buffer as it was and would otherwise pass for no
    // change.
    if (after == before_ && action != suite::DeleteRecord) return;
    values::Moment now = values::Clock::now();
    // The two entries share one user and moment: first the earlier image under code 9, then the
    // new one under the request's own code. For an insert the first image is all blanks.
    brf55::makelog(ctx_, label_, profile_.file, logImage(before_), 9, ctx_.brf.usuario, now.date, now.time);
    brf55::makelog(ctx_, label_, profile_.file, logImage(after), static_cast<std::uint8_t>(action),
                   ctx_.brf.usuario, now.date, now.time);
}

// Any way out of the window other than a successful complete counts as cancelled, a view-only
// request included.
void FormShell::closed() {
    ctx_.globalResponse = completed_ ? suite::RequestCompleted : suite::RequestCancelled;
}

}  // namespace qvdt
