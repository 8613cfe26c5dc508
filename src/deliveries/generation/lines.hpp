#pragma once
// The generation of delivery lines: for each chosen control, every active assignment of its
// element is checked against the element's or the structure code's rules, and the assignments
// that pass get their delivery line (and their stock issue, when the stock leaves at
// generation). Every assignment that reached the checks gives a result row with its reason.
// A control that carries a structure code is read as one, for the code's employees under its
// rule, even when its element is no longer delivered by structure.
//
// A control's lines, stock movements, balances and totals commit together, in one transaction
// that holds the element's generation lock: two users who generate the same element and period
// at once never give one employee two lines. A control's assignments are taken a slice of
// employees at a time: what a slice needs is loaded in a few statements, decided in memory and
// written in bulk, so that the memory of a run does not grow with the size of the company. A control whose
// writing fails is rolled back whole: its rows show the failure as their reason and none counts as written.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/context.hpp"
#include "deliveries/generation/days_worked.hpp"
#include "runtime/files/spool.hpp"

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
    std::size_t slice = 20000;  // the assignments of a control decided together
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

// The result rows of a run. Rows are kept in memory a few thousand at a time; then they are put
// in the report's order and stored compactly in a spool, which spills to a temporary file past
// its threshold (files::Spool). So a run holds in memory a bounded number of rows, whatever its
// length, and gives all of them back in the report's order, merging the ordered runs as it reads.
// A failure that reaches rows already stored is kept beside them and given to them as they are
// read back.
class ResultRows {
  public:
    explicit ResultRows(bool byElement = false);
    ~ResultRows();
    ResultRows(ResultRows&&) noexcept;
    ResultRows& operator=(ResultRows&&) noexcept;

    std::size_t size() const { return stored_ + open_.size(); }
    bool empty() const { return size() == 0; }
    // Adds a row; throws files::FileError when the spill file cannot be written.
    void add(ResultRow row);
    // Every row from the `first`-th on (counted from 0 over the whole run) that has no reason yet
    // takes `reason` and a quantity of 0; false when there was none. Only rows added since the
    // last settle() are amended.
    bool amend(std::size_t first, const std::string& reason);
    // The rows added so far are final: no failure reaches them any more.
    void settle();
    // Puts the rows at hand in the report's order and stores them. Throws files::FileError when
    // the spill file cannot be written.
    void store();
    // The rows in the report's order, for reading from start to end; every row must be stored
    // (generateLines stores them before it returns), else begin() throws std::logic_error.
    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

  private:
    struct Merge;
    struct Amendment {
        std::size_t first, end;
        std::string reason;
    };
    bool byElement_;
    std::vector<Amendment> amendments_;
    std::vector<std::size_t> blanks_;  // the rows since the last settle() without a reason
    std::vector<ResultRow> open_;
    std::size_t stored_ = 0;
    files::Spool spool_;
    std::vector<std::size_t> runs_;  // where each ordered run starts in the spool
};

class ResultRows::const_iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ResultRow;
    using difference_type = std::ptrdiff_t;
    using pointer = const ResultRow*;
    using reference = const ResultRow&;
    const_iterator() = default;
    explicit const_iterator(std::shared_ptr<Merge> merge);
    const ResultRow& operator*() const;
    const ResultRow* operator->() const { return &**this; }
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const;

  private:
    std::shared_ptr<Merge> merge_;
};

struct GenerationResult {
    ResultRows rows;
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
// structure, element, employee name and code. Rows of the same place keep their order.
void sortResult(std::vector<ResultRow>& rows, bool byElement);
// Whether `a` comes before `b` in the report's order.
bool comesBefore(const ResultRow& a, const ResultRow& b, bool byElement);

}  // namespace qvdt::generation
