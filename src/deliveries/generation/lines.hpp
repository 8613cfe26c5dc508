#pragma once
// The generation of delivery lines: for each chosen control, every active assignment of its
// element is checked against the element's or the structure code's rules, and the assignments
// that pass get their delivery line (and their stock issue, when the stock leaves at
// generation). Every assignment that reached the checks gives a result row with its reason.
//
// A control's lines, stock movements, balances and totals commit together, in one transaction
// that holds the element's generation lock: two users who generate the same element and period
// at once never give one employee two lines. What a control needs is loaded in a few
// statements, decided in memory and written in bulk. A control whose writing fails is rolled
// back whole: its rows show the failure as their reason and none counts as written.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "deliveries/generation/days_worked.hpp"

namespace qvdt::generation {

// The settings of a run, read once when it starts.
struct GenerationSettings {
    bool debug = false;                        // "Wvdt:GenDte" not 0: detailed run log
    bool addEarlier = true;                    // "qvdt:sumaemr" "S"
    bool inventory = false;                    // "Qvdt:MnjInv" "S"
    bool dischargeAtGeneration = false;        // "Qvdt:Descarga" "G"
    bool sizesHandled = false;                 // "Qvdt:Mnjtalla" other than "N"
    bool orderByElement = false;               // "Qvdt:OrdenRptGenDle" "1"
    Calendar calendar = Calendar::Commercial;  // "Qvdt:TpCld"
    double minimumSalary = 0;
};

GenerationSettings readGenerationSettings(Context& ctx);

// A numeric setting's value: 0 for a blank or unreadable one.
double settingNumber(std::string_view text);

// One row of the result report (QDLC).
struct ResultRow {
    std::string clase_dota;
    std::string descripcion;  // of the element
    std::string estructura;   // kind, one blank, code; blank by element
    std::string descripest;   // the structure code's description
    std::string empleado;
    std::string nombre;  // surnames and first names, 40 characters
    values::Date f_antiguedad;
    std::int32_t diasprd = 0;  // days worked, fraction dropped
    std::string talla;         // the assigned size
    double cnt_etg = 0;        // quantity delivered; 0 when rejected
    std::string observacion;   // reason; blank for a line written
    double salario = 0;
};

struct GenerationResult {
    std::vector<ResultRow> rows;
    std::int64_t examined = 0;  // assignments that passed the periodicity
    std::int64_t written = 0;   // lines stored
    bool cancelled = false;
    // A control's writing failed and was rolled back: its rows give the driver's words.
    bool writeFailed = false;
};

// Called before each assignment with the employee's code; false stops the run after the
// control in hand.
using GenerationStep = std::function<bool(const std::string& employee)>;

// Generates the lines of the controls numbered in `controls`, in their order, for the option's
// period and delivery date. Run-log lines go to the run log open on the option, if any.
GenerationResult generateLines(Context& ctx, const std::vector<std::string>& controls,
                               const GenerationSettings& settings, const GenerationStep& step = {});

// The result rows in the report's order: by structure, then employee code and element, or by
// structure, element, employee name and code.
void sortResult(std::vector<ResultRow>& rows, bool byElement);

}  // namespace qvdt::generation
