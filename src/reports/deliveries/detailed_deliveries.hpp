#pragma once
// The detailed delivery reports: one printed line per delivery line (element, description, size
// and quantity) under a header per employee with the seniority date, the days worked and a line
// for the employee's signature, the employees under outer groups that differ by report. They are
// one report and a table of its differences (ranges, checks, groups, headings, text-file fields,
// export columns):
//
//   NOM02863RD          by cost centre, of the controls of the chosen period
//   NOM02864R           by office and cost centre, of the controls of the chosen period
//   NOM02865R           of retired staff: the delivery date's lines of employees retired within
//                       the chosen period
//   QVDT:RPTENTREGAEMP  by employee, the delivery date's lines
//   QVDT:RPTDLCCLADET   by classification key (GLO:FILTRADO, GLO:ORDEN and GLO:QCL as the
//                       classification window left them), of the controls of the chosen period
//
// Each reads the ranges in the option's values as the options windows left them, and the period,
// the delivery date and GLO:VRF_EMR as the delivery manager left them. Nothing is written to a
// table. Lines are read with their employee, element and office in one statement, ordered so
// that every group is contiguous.

#include <functional>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "runtime/report/export.hpp"
#include "runtime/report/run.hpp"
#include "runtime/report/text_file.hpp"

namespace qvdt {

enum class DetailedReport { ByCostCentre, ByOffice, RetiredStaff, ByEmployee, ByClassification };

// Where a report's lines go besides its pages: the report output shell, or a measurement.
struct DetailedSink {
    std::function<bool()> next;                                // false: the clerk cancelled
    std::function<void(const std::string&)> progress;          // the progress window's line
    std::function<void(const report::TextLine&)> text;         // the report text file's line
    std::function<void(std::vector<report::ExportCell>)> row;  // the export row
};

// The report's layout, and its lines fed to `run` as the option's values select them. A failed
// statement is told in the stop dialog and feeds nothing.
report::Layout detailedLayout(DetailedReport report);
void feedDetailed(Context& ctx, DetailedReport report, report::Run& run, const DetailedSink& sink);

void Nom02863Rd(Context& ctx);
void Nom02864R(Context& ctx);
void Nom02865R(Context& ctx);
void RptEntregaEmp(Context& ctx);
void RptDlcClaDet(Context& ctx);

}  // namespace qvdt
