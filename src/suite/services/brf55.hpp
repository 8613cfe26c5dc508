#pragma once
// The suite's system functions: rights, control and field rules, help, the audit log and the
// calendar. Rights are denied unless granted. Safe to call from any option's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/context.hpp"

namespace brf55 {

// O_VERIFI: whether the user holds the right named by `key` (a procedure key, a tree row key in
// upper case, or "BRF045"), as a user or through the user's group. Keys compare case-blind.
// When granted, the holder's four rights are left in ctx.brf (A_ADI, A_MOD, A_BOR, A_VERONLY).
bool o_verifi(suite::Context& ctx, std::string_view user, std::string_view application, std::string_view key);

// LEERSPR: "1" when the procedure has control rules (or the tree filters its rows), else "0".
std::string leerspr(suite::Context& ctx, std::string_view application, std::string_view procedure);

// LEERSCC: the rule of one control for the group: two characters, SCCNOEJEC then SCCVER
// ("1D" disable, "1 " hide, "2D" disable while changing); "  " when there is none.
std::string leerscc(suite::Context& ctx, std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group);

// LEERSFL: a table's rights: characters 1 to 18 the audit label, 19 to 21 flags (fields rules on,
// per group, table locked).
std::string leersfl(suite::Context& ctx, std::string_view file);

// LEERSFC: one field's rule for the group (prompt, then the five flags), "" when none.
struct FieldRule {
    std::string prompt;
    bool disable = false, notRequired = false, required = false, hide = false, disableOnChange = false;
    bool found = false;
};
FieldRule leersfc(suite::Context& ctx, std::string_view file, std::string_view control,
                  std::string_view group);

// MAKELOG: one audit entry with a record image (action 9 = before the change, else the request).
// Runs inside the caller's transaction, so the entry commits with the change it records.
void makelog(suite::Context& ctx, std::string_view label, std::string_view file, std::string_view image,
             std::uint8_t action, std::string_view user, values::Date date, values::Time time);

// O_TRAERTF: shows the help of a procedure (a window of its own, modal to the caller).
void o_traertf(suite::Context& ctx, std::string_view helpKey, std::string_view application,
               std::string_view module, std::string_view procedure);

// BRF045: the security-definition window of the procedure in ctx.brf.proceso: the user marks,
// per control of `controls`, a rule for a group, and the rules are stored.
void brf045(suite::Context& ctx, const std::vector<std::string>& controls,
            const std::vector<std::string>& fields);

// O_CALENDAR: the date the user picks, starting at `start`; `start` itself when cancelled.
values::Date o_calendar(suite::Context& ctx, values::Date start = {});

}  // namespace brf55
