#pragma once
// A small company for the assignment reports: two cost centres, a branch that names a company,
// namesakes, a retired employee, one of another company, an assignment whose employee is not on
// file and one whose element is not in the catalogue; and the pages of a report as lines of text.

#include <functional>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "reports/assignments/assignment_rows.hpp"
#include "runtime/report/page.hpp"
#include "suite/context.hpp"

namespace assignment_test {

// Writes the company into `db`.
void fillCompany(db::Connection& db);

// A level of GLO:QCL used at `priority` over `from` to `to`.
suite::QclEntry level(std::string name, std::string column, int priority, std::string from, std::string to,
                      std::uint8_t perCompany = 0);

// Each line of a page, top to bottom: its texts left to right, joined by " | ".
std::vector<std::string> linesOf(const report::Page& page);

// What a report sent besides its pages.
struct Captured : qvdt::assignment_reports::Output {
    std::vector<std::string> text;
    std::vector<std::vector<report::ExportCell>> rows;
    void textLine(const report::TextLine& line) override { text.push_back(line.str()); }
    void exportRow(std::vector<report::ExportCell> cells) override { rows.push_back(std::move(cells)); }
};

// A run of a report's feeder on an option's thread, after `prepare` has set the values.
struct Fed {
    Captured output;
    std::vector<std::vector<std::string>> pages;  // linesOf each page
    long printed = 0;
};
using Feeder = std::function<long(qvdt::Context&, report::Run&, qvdt::assignment_reports::Output&)>;
using LayoutOf = std::function<report::Layout(const qvdt::Glo&)>;
Fed feed(const LayoutOf& layout, const Feeder& feeder, const std::function<void(qvdt::Context&)>& prepare);

// How many lines of `lines` contain `text`.
int count(const std::vector<std::string>& lines, const std::string& text);
// Every line of every page, in order.
std::vector<std::string> allLines(const Fed& fed);

}  // namespace assignment_test
