/*
 * Holds the table that makes five reports out of one: a constant Variant per report with its
 * ranges, line selection, groups, text-file fields and export columns. variantOf picks the entry,
 * and statementOf, layoutOf, profileOf and feedDetailed act on its settings. The items and lists
 * at the top go into the entries below them and are initialised in the order written, so they have
 * to stay above.
 */
#include "reports/deliveries/detailed_variants.hpp"

namespace qvdt::detailed {

namespace {

// An item pairs a column's heading and picture with the value that exportCell returns for it, so
// moving a column in a list moves both.
const ExportItem kEmpleado{{"EMPLEADO", "@s20"}, Item::Empleado};
const ExportItem kNmbEmp{{"NMBEMP", "@S20"}, Item::NmbEmp};
const ExportItem kAntiguedad{{"F_ANTIGUEDAD", "@d6."}, Item::Antiguedad};
const ExportItem kRetiro{{"FECHA DE RETIRO", "@d6."}, Item::Retiro};
const ExportItem kDias{{"DIAS LABORADOS EN EL PERIODO", "@n-4.0"}, Item::Dias};
const ExportItem kCentro{{"CENTRO DE COSTO", "@s20"}, Item::CCosto};
const ExportItem kClase{{"CLASE DE DOTACION", "@s12"}, Item::ClaseDota};
const ExportItem kDescripcion{{"DESCRIPCION", "@s60"}, Item::Descripcion};
const ExportItem kTalla{{"TALLA DE LA DOTACION", "@s12"}, Item::Talla};
const ExportItem kCantidad{{"CANTIDAD ENTREGADA", "@n-7.0"}, Item::Cantidad};

// Has no cost centre or office: the reports that use it give those on the pages and in the export,
// but not in the text file.
const std::vector<Item> kShortLine{Item::Empleado,  Item::NmbEmp,      Item::Antiguedad, Item::Dias,
                                   Item::ClaseDota, Item::Descripcion, Item::Talla,      Item::Cantidad};
const std::vector<Item> kRetiredLine{Item::Empleado,    Item::NmbEmp, Item::Antiguedad, Item::Retiro,
                                     Item::Dias,        Item::CCosto, Item::Oficio,     Item::ClaseDota,
                                     Item::Descripcion, Item::Talla,  Item::Cantidad};

// A report's export columns: its own, then the element's four, with which every report ends.
std::vector<ExportItem> withElement(std::vector<ExportItem> columns) {
    columns.insert(columns.end(), {kClase, kDescripcion, kTalla, kCantidad});
    return columns;
}

// The table of differences.
const Variant kByCostCentre{
    .key = "nom02863rd",
    .heading = "Entregas por Centro de Costo",
    .reference = "Ref - Wndt:nom02863rd",
    .betweenDates = "Al ",
    .area = {354, 1729, 7781, 8521},
    .checksVrfEmr = true,
    .outer = Outer::CostCentre,
    .rule = true,
    .outerOrder = {"DLE.CCOSTO"},
    .textLine = kShortLine,
    .exportColumns = withElement({
        kCentro,
        {{"CCOSTO", "@s30"}, Item::LocCCosto},
        {{"CCO_EQV", "@s20"}, Item::LocCcoEqv},
        kEmpleado,
        kNmbEmp,
        kAntiguedad,
        kDias,
    }),
    .previewMaximised = true,
};
// Grouped by two outer keys, so DLE.OFICIO has to stay before DLE.CCOSTO. The area starts 104
// higher than that of the report by cost centre, and layoutOf moves the header lines up to match.
const Variant kByOffice{
    .key = "nom02864r",
    .heading = "Elemento por Oficio Centro de Costo",
    .subtitle = "",
    .reference = "Ref - Wndt:Nom02864r",
    .fontName = "Arial",
    .area = {354, 1625, 7781, 8865},
    .officeRange = true,
    .statementFirst = false,
    .outer = Outer::OfficeAndCostCentre,
    .outerOrder = {"DLE.OFICIO", "DLE.CCOSTO"},
    .textLine = kShortLine,
    .exportTitle = "Report the DLE",
    .exportColumns = withElement({
        {{"OFICIO", "@s12"}, Item::Oficio},
        {{"DESCRIPCIóN DEL OFICIO", "@s150"}, Item::OfiDescripcion},
        kCentro,
        {{"", ""}, Item::LocCCosto},
        kEmpleado,
        kNmbEmp,
        kAntiguedad,
        kDias,
    }),
    .previewMaximised = true,
};
// The chosen period bounds the retirement date here, not the control's period, and the lines are
// those of one delivery date. The cost centre code fills two export columns, the third and the
// ninth.
const Variant kRetiredStaff{
    .key = "nom02865r",
    .heading = "Entregas Personal Retirado",
    .reference = "Ref - Wndt:Nom02865r",
    .area = {354, 1719, 7781, 8531},
    .lines = Lines::RetiredStaff,
    .outer = Outer::RetiredCostCentre,
    .employee = EmployeeHeader::WithRetirement,
    .outerOrder = {"DLE.CCOSTO"},
    .textLine = kRetiredLine,
    .exportColumns = withElement({
        {{"", ""}, Item::LocCcoEqv},
        {{"", ""}, Item::LocCCosto},
        kCentro,
        kEmpleado,
        kNmbEmp,
        kAntiguedad,
        kRetiro,
        kDias,
        kCentro,
        {{"OFICIO", "@s12"}, Item::Oficio},
    }),
};
// With no outer order, lines sort by employee, element and delivery date. The cost centre is given
// as the bare code, so no description is looked up.
const Variant kByEmployee{
    .key = "Qvdt:RptEntregaEmp",
    .heading = "Entregas Por Empleado",
    .reference = "Ref - Qvdt:RptEntregaEmp",
    .area = {354, 1719, 7781, 8531},
    .costCentreRange = false,
    .lines = Lines::OfDeliveryDate,
    .looksUpCostCentre = false,
    .outer = Outer::None,
    .employee = EmployeeHeader::WithRetirement,
    .textLine = kRetiredLine,
    .exportColumns = withElement({
        kEmpleado,
        kNmbEmp,
        kAntiguedad,
        kRetiro,
        kDias,
        kCentro,
        {{"OFICIO", "@s20"}, Item::Oficio},
    }),
};
// No outer order is listed, as the sort begins with ctx.glo.orden, which orderOf puts first; the
// condition in ctx.glo.filtrado narrows the lines further. The group's key and description lead
// both the text file and the export.
const Variant kByClassification{
    .key = "Qvdt:RptDLCClaDet",
    .heading = "Entregas por Clasificado",
    .reference = "Ref - Qvdt:RptDLCClaDet",
    .betweenDates = "Al ",
    .area = {354, 1729, 7781, 8521},
    .costCentreRange = false,
    .selfService = false,
    .checksVrfEmr = true,
    .looksUpCostCentre = false,
    .statementFirst = false,
    .outer = Outer::Classification,
    .rule = true,
    .textLine = {Item::Rpmto, Item::Descpmto, Item::Empleado, Item::NmbEmp, Item::Antiguedad, Item::Dias,
                 Item::ClaseDota, Item::Descripcion, Item::Talla, Item::Cantidad},
    .exportColumns = withElement({
        {{"RPMTO", "@S20"}, Item::Rpmto},
        {{"DESCPMTO", "@S20"}, Item::Descpmto},
        kEmpleado,
        kNmbEmp,
        kAntiguedad,
        kDias,
    }),
    .previewMaximised = true,
};

}  // namespace

const Variant& variantOf(DetailedReport report) {
    switch (report) {
        case DetailedReport::ByCostCentre:
            return kByCostCentre;
        case DetailedReport::ByOffice:
            return kByOffice;
        case DetailedReport::RetiredStaff:
            return kRetiredStaff;
        case DetailedReport::ByEmployee:
            return kByEmployee;
        case DetailedReport::ByClassification:
            // Leaves the switch for the return below, which also gives a result for a value
            // outside the enum. A new report without a case here would print with the
            // classification entry.
            break;
    }
    return kByClassification;
}

}  // namespace qvdt::detailed
