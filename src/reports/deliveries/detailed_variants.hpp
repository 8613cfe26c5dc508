#pragma once
// What tells the detailed delivery reports apart, and the pages and output profile that follow
// from it. Only the report family's own files include this.

#include <vector>

#include "common/report_shell.hpp"
#include "reports/deliveries/detailed_deliveries.hpp"
#include "runtime/report/layout.hpp"

namespace qvdt::detailed {

// The outer groups above the employee, outermost first.
enum class Outer { CostCentre, OfficeAndCostCentre, RetiredCostCentre, None, Classification };
// What the employee header shows: the short form, or the one with the retirement date, the cost
// centre and the office.
enum class EmployeeHeader { Short, WithRetirement };
// Which lines a report takes besides its ranges.
enum class Lines {
    OfPeriod,      // of the controls of exactly the chosen period, without a retirement date
    RetiredStaff,  // of the delivery date, of employees retired ("R") within the chosen period
    OfDeliveryDate,
};

// A value of a printed line, as the text file and the export write it.
enum class Item {
    Empleado,
    NmbEmp,
    Antiguedad,
    Retiro,
    Dias,
    CCosto,
    LocCCosto,
    LocCcoEqv,
    Oficio,
    OfiDescripcion,
    ClaseDota,
    Descripcion,
    Talla,
    Cantidad,
    Rpmto,
    Descpmto,
};

struct ExportItem {
    ExportColumnProfile column;
    Item item;
};

// What tells one detailed report from another. A report names only where it differs from the
// defaults, which are what most of the family does.
struct Variant {
    const char* key;                     // procedure key: right, help, BRF:PROCESO, file names
    const char* heading;                 // title of the page header and of the preview
    const char* subtitle = "Detallado";  // "" for none
    const char* reference;
    const char* betweenDates = "";  // the caption between the two period dates
    const char* fontName = "Tahoma";
    report::Frame area;  // the bands below the page header; gives the page index's first line
    bool costCentreRange = true;
    bool officeRange = false;
    Lines lines = Lines::OfPeriod;
    bool selfService = true;        // the user's self-service restriction applies
    bool checksVrfEmr = false;      // GLO:VRF_EMR = 1 leaves out employees whose status is not blank
    bool looksUpCostCentre = true;  // the description and equivalent of the line's cost centre
    bool statementFirst = true;     // a failed statement is first shown by itself, then with the error
    Outer outer;
    EmployeeHeader employee = EmployeeHeader::Short;
    bool rule = false;                      // a rule under the column headings
    std::vector<const char*> outerOrder{};  // the outer groups' columns, before the employee's
    std::vector<Item> textLine;
    const char* exportTitle = "Report the VSV";
    std::vector<ExportItem> exportColumns;
    bool previewMaximised = false;  // the preview opens maximised
};

// The table of differences: one row a report.
const Variant& variantOf(DetailedReport report);

// The report's pages: the page header with its period and headings, the outer groups, the
// employee's header and the delivery line.
report::Layout layoutOf(const Variant& v);
// The report's output profile: its key, title, page geometry and export columns.
ReportProfile profileOf(const Variant& v);

}  // namespace qvdt::detailed
