#pragma once
// The delivery controls of a period: one per element of the range, or, by structure, one per
// rule of those elements for the structure kind and code range (of the elements delivered by
// structure only: the rules of any other element give no control). Each gets its delivery number
// within the element (and structure code) and a control number; an element (or rule) that
// already has a control of the period, made meanwhile by another user, gets no second one.

#include <string>

#include "common/context.hpp"

namespace qvdt::generation {

struct ControlRequest {
    bool byStructure = false;  // GLO:CLAESTRU 1
    std::string kind;          // "Qvdt:EstrucADM": the kind of the rules, by structure
    std::string codeFrom;      // the code range of the classification, by structure
    std::string codeTo;
    bool debug = false;  // trace lines in the run log
};

// CREARDLC over the option's element range, period and delivery date (GLO:DTE_D, GLO:DTE_H,
// GLO:FCH_INI, GLO:FCH_FNL, GLO:FCH_ETG). Each control commits by itself and raises `made` by
// one. A failed statement throws db::Error, with the controls made so far kept and counted.
void createControls(Context& ctx, const ControlRequest& request, int& made);
// The same, returning how many it made.
int createControls(Context& ctx, const ControlRequest& request);

}  // namespace qvdt::generation
