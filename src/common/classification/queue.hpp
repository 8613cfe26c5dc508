#pragma once
// The classification queue GLO:QCL as the windows fill it from the administrative structure of
// the user's company, the entry that a window hands to the level form, and the structure codes
// of the chosen level that a delivery run by structure takes (QESTRU).

#include <string>
#include <string_view>
#include <vector>

#include "common/classification/levels.hpp"
#include "common/context.hpp"

namespace qvdt::classification {

// The entry of GLO:QCL being edited: the level form edits `entry` and writes it back at
// `position` when accepted. Kept in the option's record buffer, ctx.buffer<CurrentLevel>().
struct CurrentLevel {
    int position = -1;
    suite::QclEntry entry;
};
// Makes the entry at `position` current (nothing current when there is no such entry).
void makeCurrent(Context& ctx, int position);

// The codes of a level, for its range: the employees at the employee level, the codes of the
// user's company (DTX) for a kind held per company, the shared codes (DTS) otherwise.
class LevelCodes {
  public:
    // `level` must outlive this object.
    LevelCodes(Context& ctx, const suite::QclEntry& level) : ctx_{ctx}, level_{level} {}
    bool onFile(const std::string& code);
    // Opens the level's lookup on `code` with `request` (see openLookup): the code chosen, or
    // nothing when none was.
    std::optional<std::string> choose(const std::string& code, int request);

  private:
    bool employees() const;
    bool perCompany() const { return level_.tipo != 0; }

    Context& ctx_;
    const suite::QclEntry& level_;
};

// How a window presets the level that identifies the company (GLO:TRCINDICECIA).
enum class CompanyPreset {
    BySetting,      // when "Brf:ActivaEmprEstruct" is not 0: priority 1 over "0" to "z"
    BySuiteValues,  // when GLO:ACTIVAEMPRESTRUC is set: priority 1 over GLO:CIA_TRC_D to GLO:CIA_TRC_H
};

// A level of a structure kind, primed unused, or nullopt when the kind has no name or its name
// is not in `columns`.
std::optional<suite::QclEntry> levelOfKind(Context& ctx, std::string_view kind, ColumnTable columns);
// A level that is not a structure kind (the employee's), primed unused.
suite::QclEntry plainLevel(std::string name, std::string column, const std::string& prompt);
// Presets `level` when it is the company level.
void presetCompanyLevel(Context& ctx, suite::QclEntry& level, CompanyPreset preset);

// The structure kinds of the user's company (TRC, in the order of the kind), or nothing after
// telling the user that the statement failed.
std::vector<std::string> companyKinds(Context& ctx);

// Empties GLO:QCL and fills it with a level per kind of the user's company that `columns` knows
// (only `onlyKind` when it is not blank), each preset when it is the company level, added in
// ascending committed priority.
void buildFromCompanyKinds(Context& ctx, ColumnTable columns, CompanyPreset preset,
                           std::string_view onlyKind = {});

// QESTRU for a delivery run by structure: the codes of the current level (the last entry of
// GLO:QCL) within its range, from DTX of the user's company for a kind held per company, else
// from DTS, in code order. Empty, with GLO:CLAESTRU "0", when the run is not by structure, the
// level is not a kind of the company, or no code lies in the range.
void fillStructureCodes(Context& ctx);

}  // namespace qvdt::classification
