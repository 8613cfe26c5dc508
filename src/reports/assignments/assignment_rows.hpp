#pragma once
// What the assignment reports share: the rows of one statement over several tables decoded into
// their records, the employee's display name, and when an element counts as equipment.
//
// A report reads the assignment, its employee and its element in one statement (joined), so that
// no row costs a statement of its own. Each table's columns are named with the table's prefix
// ("DTE.EMPLEADO", "EMP.EMPLEADO"), so that two tables with a column of one name never clash, and
// the row is decoded table by table in the order the columns were listed.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/report_shell.hpp"
#include "runtime/db/records.hpp"

namespace qvdt::assignment_reports {

// "T.A, T.B, …": every stored column of the table, with its prefix.
template <db::Declared R>
db::Sql prefixedColumns() {
    const auto& t = R::table();
    std::vector<db::Sql> names;
    for (const auto& c : t.boundColumns())
        if (c.set) names.push_back(db::Sql::identifier(t.name() + "." + c.info.name));
    return db::Sql::join(names, ", ");
}

// The record whose columns start at `offset` in `row`, as prefixedColumns<R>() listed them; a
// table that the join left out (every column NULL) gives a blank record. `offset` moves past them.
template <db::Declared R>
R recordAt(const db::Row& row, std::size_t& offset) {
    R record{};
    for (const auto& c : R::table().boundColumns()) {
        if (!c.set) continue;
        if (offset < row.size() && !std::holds_alternative<db::Null>(row[offset])) c.set(record, row[offset]);
        ++offset;
    }
    return record;
}

// GLO:APENMB: the surname and the first names, each without trailing blanks, one blank between
// them, cut to 50 characters; a missing employee gives the one blank.
std::string displayName(std::string_view surname, std::string_view names);

// An element counts as equipment when it is permanent (IND_PER 1) and its assignment type,
// without trailing blanks and in upper case, is `equipmentType` ("AUTOMATICA" or "MANUAL").
bool isEquipment(std::string_view assignmentType, int permanent, std::string_view equipmentType);

// Where a report's rows go besides its pages: the progress window, the report text file and the
// export of the preview. The report shell takes them in a run; a measurement of speed, nothing.
class Output {
  public:
    virtual ~Output() = default;
    // Counts one more row read; false once the clerk has cancelled.
    virtual bool next() { return true; }
    // Sinks: an output that keeps what it gets takes it by value and moves it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void progressText(std::string) {}
    virtual void textLine(const report::TextLine&) {}
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void exportRow(std::vector<report::ExportCell>) {}
};

// The rows of a run go to its report shell.
class ShellOutput : public Output {
  public:
    explicit ShellOutput(ReportShell& shell) : shell_{shell} {}
    bool next() override { return shell_.next(); }
    void progressText(std::string text) override { shell_.progress().setText(std::move(text)); }
    void textLine(const report::TextLine& line) override { shell_.textLine(line); }
    void exportRow(std::vector<report::ExportCell> cells) override { shell_.exportRow(std::move(cells)); }

  private:
    ReportShell& shell_;
};

// Whole numbers in fifteen zero-filled digits, as the report text files write quantities.
inline constexpr const char* kWholeNumber = "@n015";

}  // namespace qvdt::assignment_reports
