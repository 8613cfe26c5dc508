/*
 * Turns procedure names into something that can be run. One table, built on first use, holds the
 * module's own procedures under a uniform signature of context plus a list of texts, and small
 * adapters drop or convert those texts to fit the procedure behind them. Lookups by name search
 * that table, and the finder registered during static initialisation uses the same lookup to let
 * windows open one another without arguments. Procedures of sibling modules are wrapped into the
 * same entry type on demand and kept in a separate map under a mutex. Deriving a module code from
 * a name uses neither store.
 */
#include "shell/procedures.hpp"

#include <cstdlib>
#include <map>
#include <mutex>

#include "assignments/definitions/assignment_by_structure.hpp"
#include "assignments/definitions/assignment_form_choice.hpp"
#include "assignments/definitions/definition_by_structure.hpp"
#include "assignments/definitions/element_marking.hpp"
#include "assignments/queries/assignments_by_element.hpp"
#include "assignments/queries/delivery_history.hpp"
#include "assignments/queries/elements_by_structure.hpp"
#include "assignments/queries/stock_by_element.hpp"
#include "assignments/reports/catalogue_listing.hpp"
#include "assignments/reports/element_stock.hpp"
#include "assignments/reports/technical_sheet.hpp"
#include "common/classification/definitions_window.hpp"
#include "common/classification/level_form.hpp"
#include "common/classification/window.hpp"
#include "common/group_break.hpp"
#include "common/procedure_calls.hpp"
#include "deliveries/by_element/choice.hpp"
#include "deliveries/by_element/manager.hpp"
#include "deliveries/by_element/selection.hpp"
#include "deliveries/by_employee/delivery_form.hpp"
#include "deliveries/by_employee/employee_deliveries.hpp"
#include "deliveries/by_hand/assignment_lookup.hpp"
#include "deliveries/by_hand/control_browse.hpp"
#include "deliveries/by_hand/control_form.hpp"
#include "deliveries/by_hand/line_form.hpp"
#include "deliveries/closing/closing.hpp"
#include "deliveries/generation/generation_report.hpp"
#include "deliveries/generation/period_validation.hpp"
#include "deliveries/generation/salary_cap.hpp"
#include "deliveries/queries/control_details.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "reports/assignments/classified_assignments.hpp"
#include "reports/assignments/definition_windows.hpp"
#include "reports/assignments/deliveries_by_structure.hpp"
#include "reports/assignments/general_definition.hpp"
#include "reports/assignments/needs_by_size.hpp"
#include "reports/assignments/rules_by_structure.hpp"
#include "reports/deliveries/detailed_deliveries.hpp"
#include "reports/deliveries/normal_voucher.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/report_windows.hpp"
#include "reports/deliveries/size_summaries.hpp"
#include "reports/deliveries/voucher_window.hpp"

#include "runtime/values/text.hpp"
#include "shell/tree.hpp"
#include "suite/siblings.hpp"

namespace qvdt::shell {

namespace {

// A procedure that takes no parameters.
template <void (*Procedure)(Context&)>
ExportedProcedure plain(const char* name, const char* key) {
    // The procedure is a template argument, so the lambda needs no capture, and texts given by a
    // caller are ignored. An overloaded procedure, such as SlcTagDlc or BrwDlc, has to be cast to
    // `void (*)(Context&)` in its table row, or the compiler cannot choose one.
    return {name, key, [](Context& ctx, const std::vector<std::string>&) { Procedure(ctx); }};
}

// A function without a window: its name is its key, as it has no rights or help of its own.
ExportedProcedure function(
    const char* name, const std::function<std::string(Context&, const std::vector<std::string>&)>& answer) {
    // The callable is captured by value because the parameter refers to a temporary that is gone
    // once the table row is built. `run` and `answer` each keep a copy of their own.
    return {name, name,
            [answer](Context& ctx, const std::vector<std::string>& arguments) { answer(ctx, arguments); },
            answer};
}

// Pads short lists: with two arguments, index 2 gives an empty text instead of reading past the
// end.
std::string text(const std::vector<std::string>& arguments, std::size_t i) {
    return i < arguments.size() ? arguments[i] : std::string{};
}

// A number given as text; 0 for a missing or unreadable one.
double number(const std::vector<std::string>& arguments, std::size_t i) {
    // Kept in a local because `end` and the pointer it is compared with both point into this
    // string's buffer.
    std::string given = text(arguments, i);
    char* end = nullptr;
    // Takes the longest numeric start of the text, so "12abc" gives 12. When nothing can be read,
    // `end` stays at the beginning and the result is 0, which a caller cannot tell from a given
    // "0".
    double value = std::strtod(given.c_str(), &end);
    return end == given.c_str() ? 0 : value;
}

}  // namespace

// The table is a constant local static: it is built once, on the first call, and never changes
// size. Pointers to its entries, as findExported returns them, therefore stay valid until the
// process ends.
const std::vector<ExportedProcedure>& exportedProcedures() {
    static const std::vector<ExportedProcedure> table{
        plain<TreeApp>("QVDTM:TREEAPP", "Qvdtm:TreeApp"),
        plain<SlcDrsCdt>("QVDT:SLCDRSCDT", "Qvdt:SlcDrsCdt"),
        plain<Nom02866>("NOM02866", "nom02866"),
        plain<Nom02866R>("NOM02866R", "nom02866r"),
        plain<Nom02866R2>("NOM02866R2", "nom02866r2"),
        plain<SlcDte>("QVDT:SLCDTE", "Qvdt:SlcDTE"),
        plain<SlcEmpDte>("QVDT:SLCEMPDTE", "Qvdt:SlcEMPDTE"),
        plain<WinSlcForEtg>("WNDT:WINSLCFORETG", "Wndt:WinSlcForEtg"),
        plain<MnjDteRls>("WVDT:MNJDTERLS", "Wvdt:MnjDteRls"),
        plain<static_cast<void (*)(Context&)>(SlcTagDlc)>("QVDT:SLCTAGDLC", "Qvdt:SlcTagDLC"),
        plain<RptGenDle>("QVDT:RPTGENDLE", "Qvdt:RptGenDLE"),
        plain<WndFichaCdt>("QVDT:WNDFICHACDT", "Qvdt:WndFichaCDT"),
        plain<RptFichaCdt>("QVDT:RPTFICHACDT", "Qvdt:RptFichaCDT"),
        plain<SlcForDef>("QVDT:SLCFORDEF", "Qvdt:SlcForDef"),
        plain<BrwDefPorEstru>("QVDT:BRWDEFPORESTRU", "Qvdt:BrwDefPorEstru"),
        plain<TagCdt>("QVDT:TAGCDT", "Qvdt:TagCDT"),
        // Other modules hand it the five texts of their global assignment; missing ones are blank.
        {"QVDT:WINASIDRS", "Qvdt:WinAsiDRS",
         [](Context& ctx, const std::vector<std::string>& arguments) {
             // Hides the file's helper of the same name and reads the captured list. With two
             // texts given, the last three parameters arrive empty.
             auto text = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : std::string{}; };
             WinAsiDrs(ctx, text(0), text(1), text(2), text(3), text(4));
         }},
        plain<ExpDleSiesa>("QVDT:EXPDLESIESA", "Qvdt:ExpDleSiesa"),
        plain<SlcDlc>("WVDT:SLCDLC", "Wvdt:SlcDLC"),
        plain<SlcEntEmp>("QVDT:SLCENTEMP", "Qvdt:SlcEntEMP"),
        plain<FrmDlePorEmp>("WNDT:FRMDLEPOREMP", "Wndt:FrmDLEporEmp"),
        plain<static_cast<void (*)(Context&)>(BrwDlc)>("WVDT:BRWDLC", "Wvdt:BrwDLC"),
        plain<TagDlcc>("QVDT:TAGDLCC", "Qvdt:TagDLCc"),
        {"QVDT:SLCDLE", "Qvdt:SlcDLE",
         [](Context& ctx, const std::vector<std::string>& arguments) {
             // Only the first text counts; a start without arguments passes an empty one.
             SlcDle(ctx, arguments.empty() ? std::string{} : arguments.front());
         }},
        plain<FrmDteQcl>("QVDT:FRMDTEQCL", "Qvdt:FrmDTEQCL"),
        plain<WinClaDle>("QVDT:WINCLADLE", "Qvdt:WinClaDLE"),
        plain<WinDteCla>("WNDT:WINDTECLA", "wndt:WinDteCla"),
        plain<WinClaDleComp>("QVDT:WINCLADLECOMP", "Qvdt:WinClaDLEComp"),
        plain<WinRptDleDrs>("WNDT:WINRPTDLEDRS", "wndt:WinRptDleDrs"),
        plain<WinRptCdt>("WNDT:WINRPTCDT", "Wndt:WinRptCdt"),
        plain<RptCdt>("WNDT:RPTCDT", "Wndt:RptCdt"),
        plain<SlcExisCdt>("QVDT:SLCEXISCDT", "Qvdt:SlcExisCDT"),
        plain<WinRptExisCdt>("QVDT:WINRPTEXISCDT", "Qvdt:WinRptExisCdt"),
        plain<RptExisCdt>("QVDT:RPTEXISCDT", "Qvdt:RptExisCDT"),
        plain<RptExisCdt_antes>("QVDT:RPTEXISCDT_ANTES", "Qvdt:RptExisCDT_antes"),
        // The definition reports, and the deliveries and rules by structure.
        plain<WinInfDot>("WVDT:WININFDOT", "Wvdt:WinInfDot"),
        plain<WinInfGen>("WNDT:WININFGEN", "Wndt:WinInfGen"),
        plain<RptDleDrs>("WNDT:RPTDLEDRS", "Wndt:RptDleDrs"),
        plain<RptDleEmp>("QVDT:RPTDLEEMP", "Qvdt:RptDleEmp"),
        plain<RptDrsCdt>("WNDT:RPTDRSCDT", "Wndt:RptDrsCdt"),
        // The delivery reports: their menu, options windows, detailed reports and size summaries.
        plain<WinRptDle>("QVDT:WINRPTDLE", "Qvdt:WinRPtDLE"),
        plain<Nom02863>("NOM02863", "nom02863"),
        plain<Nom02864>("NOM02864", "nom02864"),
        plain<Nom02865>("NOM02865", "nom02865"),
        plain<WinRptEntregaEmp>("QVDT:WINRPTENTREGAEMP", "Qvdt:WinRptEntregaEmp"),
        plain<WinRptDlcCla>("QVDT:WINRPTDLCCLA", "Qvdt:WinRptDLCCla"),
        plain<Nom02863Rd>("NOM02863RD", "nom02863rd"),
        plain<Nom02864R>("NOM02864R", "nom02864r"),
        plain<Nom02865R>("NOM02865R", "nom02865r"),
        plain<RptEntregaEmp>("QVDT:RPTENTREGAEMP", "Qvdt:RptEntregaEmp"),
        plain<RptDlcClaDet>("QVDT:RPTDLCCLADET", "Qvdt:RptDLCClaDet"),
        plain<Nom02863Rs>("NOM02863RS", "nom02863rs"),
        plain<RptDlcClaRet>("QVDT:RPTDLCCLARET", "Qvdt:RptDLCClaRet"),
        plain<RptDteEmpClaCtl>("WNDT:RPTDTEEMPCLACTL", "Wndt:RptDteEmpClaCtl"),
        plain<RptDteEmpCla>("WNDT:RPTDTEEMPCLA", "Wndt:RptDteEmpCla"),
        plain<RptDteCla>("WNDT:RPTDTECLA", "Wndt:RptDteCla"),
        plain<RptDteG>("WNDT:RPTDTEG", "Wndt:RptDteG"),
        plain<RptDteResumido>("WNDT:RPTDTERESUMIDO", "Wndt:RptDteResumido"),
        // The correction of deliveries by hand: the control and line forms and the line's lookup.
        plain<FrmDlc>("WVDT:FRMDLC", "Wvdt:FrmDLC"),
        plain<FrmDle>("WVDT:FRMDLE", "Wvdt:FrmDLE"),
        plain<BrwDte>("WVDT:BRWDTE", "Wvdt:BrwDTE"),
        // The procedures without a window: the group breaks of a row, over its record buffer,
        // the salary-cap check over the EMP buffer (cap flag, cap in minimum salaries, minimum
        // salary, debug flag) and the period validation (first and last day numbers).
        plain<DisRmptoDle>("QVDT:DISRMPTODLE", "QVDT:DISRMPTODLE"),
        plain<DisRmptoDte>("QVDT:DISRMPTODTE", "QVDT:DISRMPTODTE"),
        function("VERIFICARSLR",
                 [](Context& ctx, const std::vector<std::string>& arguments) {
                     // The order of the texts is the contract with callers. The last three pass
                     // through a double, and the flag then drops any fraction on its way to a
                     // byte; a missing text counts as 0.
                     return generation::verificarslr(ctx, text(arguments, 0), number(arguments, 1),
                                                     number(arguments, 2),
                                                     static_cast<std::uint8_t>(number(arguments, 3)));
                 }),
        function("O_VALIDECPTD",
                 [](Context& ctx, const std::vector<std::string>& arguments) {
                     // A missing or unreadable text becomes day number 0, which is handed on
                     // without a check here.
                     auto day = [&](std::size_t i) {
                         return values::Date{static_cast<std::int32_t>(number(arguments, i))};
                     };
                     // Answers travel as text, so the numeric result is written out in decimal.
                     return std::to_string(generation::o_validecptd(ctx, day(0), day(1)));
                 }),
    };
    return table;
}

// Windows of the module open one another by their exported names.
const bool procedureFinderSet = [] {
    // The constant exists only so that its initialiser runs and registers the finder. The lambda
    // touches the table when it is called, not here, so registering does not build it.
    setProcedureFinder([](std::string_view name) -> Procedure {
        const ExportedProcedure* p = findExported(name);
        // An unknown name yields an empty Procedure, which has to be tested before it is called.
        // Sibling modules are not searched on this path.
        if (!p) return {};
        auto run = p->run;
        // Started this way, a procedure with parameters sees them all as missing: QVDT:WINASIDRS,
        // for one, gets five empty texts.
        return [run](Context& ctx) { run(ctx, {}); };
    });
    return true;
}();

// Compares the exported name, not the key, so "qvdt:slcdte" finds QVDT:SLCDTE. The search is
// linear and the first match wins, so a second row with the same name would never be reached.
const ExportedProcedure* findExported(std::string_view name) {
    for (const auto& p : exportedProcedures())
        if (values::equalsNoCase(p.name, name)) return &p;
    return nullptr;
}

const ExportedProcedure* findSibling(std::string_view name) {
    // The sibling's procedure, under its own name as its key; kept for the life of the process.
    static std::mutex mutex;
    // A map rather than a vector, because its entries do not move when others are added, and
    // callers hold pointers to them after the lock is released.
    static std::map<std::string, ExportedProcedure> made;
    // The suite is asked on every call, before the lock, so an entry made earlier is returned only
    // while the suite still finds the sibling.
    const suite::SiblingProcedure* sibling = suite::findSibling(name);
    if (!sibling) return nullptr;
    std::lock_guard lock{mutex};
    // Indexed by the sibling's own name, not the caller's spelling, so spellings that the suite
    // resolves to one procedure share one entry.
    auto& entry = made[sibling->name];
    // An empty name marks an entry that the index operator has just created. Testing and filling
    // it under the lock keeps two threads from writing it at once; later calls leave it untouched.
    if (entry.name.empty()) {
        auto run = sibling->run;
        // Its texts, when the caller gives any, travel as a sibling call's parameters.
        entry = ExportedProcedure{sibling->name, sibling->name,
                                  [run](Context& ctx, const std::vector<std::string>& arguments) {
                                      // The texts must be in the buffer before the procedure runs.
                                      // Without arguments the buffer is left as it stands, so
                                      // texts already placed there by other means are not wiped.
                                      if (!arguments.empty())
                                          ctx.buffer<suite::SiblingCall>().arguments = arguments;
                                      run(ctx);
                                  }};
    }
    return &entry;
}

std::string moduleOf(std::string_view procedureName) {
    auto colon = procedureName.find(':');
    // Without a colon the whole name becomes the prefix, so "nom02866" gives "NOM02866". Upper
    // case here lets the comparisons below be plain ones.
    std::string prefix = values::upper(procedureName.substr(0, colon));
    // Procedures named after this module's prefixes but kept by a sibling.
    if (prefix == "QVDT" && (values::equalsNoCase(procedureName, "QVDT:BRWNVDT") ||
                             values::equalsNoCase(procedureName, "QVDT:LIQ_DOTACION")))
        return "QV2DT";
    // Prefixes that differ from the code of their module: "WNDT:WINRPTCDT" and "WVDT:BRWDLC" both
    // give "QVDT".
    if (prefix == "WNI") return "QNIA";
    if (prefix == "CO3") return "QVC03";
    if (prefix == "CO2") return "QVCO2";
    if (prefix == "WVDT" || prefix == "WNDT") return "QVDT";
    // Any other prefix is returned in upper case, without checking that such a module exists.
    return prefix;
}

}  // namespace qvdt::shell
