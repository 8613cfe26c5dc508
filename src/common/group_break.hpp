#pragma once
// The group break of a classified report row: for the row about to be printed, its group-break
// key, the key's description and field list, and the company named by the row's company level.
//
//     GroupBreaks breaks{ctx};                 // keeps the company header to put back at the end
//     for (const Dle& line : lines) {
//         const GroupBreak& group = breaks.forLine(line);   // QVDT:DISRMPTODLE
//         run.set("GLO:RPMTO", ctx.glo.rpmto).set("LOC:GRUPO", group.groupKey);
//         ...
//     }                                        // GLO:EMPRESA, GLO:NIT and BRF:LOGO restored
//
// The used levels are the rows of GLO:QCL with a priority above 0, in queue order. The printed
// key (GLO:RPMTO) runs their values together with no separator, as it always has; but "00" then
// "1A1" would read like "001" then "A1", so reports break their groups on `groupKey`, which keeps
// the levels apart. The company header that a row's company level switches is put back when the
// GroupBreaks object ends, so that the next report does not name another company.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/context.hpp"
#include "suite/tables/employees.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

// A structure code as the group break reads it from DTS or DTX.
struct StructureEntry {
    std::string codigo;       // blank when the code is not on file
    std::string descripcion;  // description of the code
    std::string empresa;      // company name for report headers
    std::string nit;          // tax number
    std::string logo;         // logo image
};

// The company header items that a row's company level brings (blank items change nothing).
struct CompanyHeader {
    std::string empresa;
    std::string nit;
    std::string logo;
    friend bool operator==(const CompanyHeader&, const CompanyHeader&) = default;
};

struct GroupBreak {
    std::string rpmto;     // GLO:RPMTO the printed key: the level values run together
    std::string descpmto;  // GLO:DESCPMTO a comma and a description per level but the employee's
    std::string camrpmto;  // GLO:CAMRPMTO field names of the levels, "DLE:CCOSTO,DLE:SUCURSAL"
    std::string string99;  // GLO:STRING99 the first 20 characters of the field list
    std::vector<std::string> levelValues;  // each used level's value, in queue order
    std::string groupKey;                  // what groups break on: the values kept apart
    std::optional<CompanyHeader> company;  // set when a company level was read for the row
    friend bool operator==(const GroupBreak&, const GroupBreak&) = default;
};

// What the computation needs to read.
struct GroupBreakSources {
    // The current value of a field of the row's record, by its record name ("DLE:CCOSTO").
    std::function<std::string(std::string_view field)> field;
    // A structure code of a kind, from DTX of the user's company when `perCompany`, else DTS;
    // a blank record when it is not on file.
    std::function<StructureEntry(std::string_view kind, bool perCompany, std::string_view code)> code;
    // VERDTR: the kind's per-company flag, or nullopt when the kind is not defined.
    std::function<std::optional<bool>(std::string_view kind)> kind;
};

// The group break of one row. `companyKind` is GLO:TRCINDICECIA. Pure: it reads only through
// `sources`.
GroupBreak computeGroupBreak(const std::vector<suite::QclEntry>& queue, std::string_view companyKind,
                             const GroupBreakSources& sources);

// QVDT:DISRMPTODLE and QVDT:DISRMPTODTE over an option's context: each call computes the row's
// group break, writes GLO:RPMTO, GLO:DESCPMTO, GLO:CAMRPMTO and GLO:STRING99, and takes the
// company header items that are not blank into GLO:EMPRESA (100 characters), GLO:NIT (16) and
// BRF:LOGO. Structure codes and kinds are read once per run. Belongs to the option's thread.
class GroupBreaks {
  public:
    explicit GroupBreaks(Context& ctx);
    // Puts back GLO:EMPRESA, GLO:NIT and BRF:LOGO as they were when the object was made.
    ~GroupBreaks();
    GroupBreaks(const GroupBreaks&) = delete;
    GroupBreaks& operator=(const GroupBreaks&) = delete;

    // True when some level of GLO:QCL is used.
    bool classified() const;

    const GroupBreak& forLine(const suite::Dle& line);     // QVDT:DISRMPTODLE
    const GroupBreak& forEmployee(const suite::Emp& emp);  // QVDT:DISRMPTODTE
    // The company header that the rows brought stays when the object ends.
    void keepHeader() { saved_ = {ctx_.glo.empresa, ctx_.glo.nit, ctx_.brf.logo}; }

  private:
    template <typename Record>
    const GroupBreak& compute(const Record& record);

    Context& ctx_;
    CompanyHeader saved_;
    GroupBreak last_;
    std::map<std::tuple<std::string, bool, std::string>, StructureEntry> codes_;
    std::map<std::string, std::optional<bool>> kinds_;
};

// QVDT:DISRMPTODLE and QVDT:DISRMPTODTE as other modules call them, once for a row: over the
// delivery line in the DLE record buffer, or the employee in the EMP buffer. The values they set,
// the company header included, stay.
void DisRmptoDle(Context& ctx);
void DisRmptoDte(Context& ctx);

}  // namespace qvdt
