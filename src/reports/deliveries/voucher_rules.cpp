/*
 * Decides how voucher texts are cut, how a copy is padded, and whether a line is printed, skipped
 * or marked delivered. The functions keep no state and depend only on their arguments.
 */
#include "reports/deliveries/voucher_rules.hpp"

#include <cmath>

#include "runtime/values/text.hpp"

namespace qvdt::vouchers {

bool isOriginal(std::string_view kind) {
    return values::upper(values::clip(kind)) == "ORIGINAL";
}

std::string copyMark(std::string_view kind, std::string_view mark) {
    return isOriginal(kind) ? std::string{} : std::string{mark};
}

std::string salutationEnding(std::string_view sex) {
    return values::clip(sex) == "F" ? "a" : "";
}

std::string employeeName(std::string_view firstNames, std::string_view surnames) {
    std::string name = std::string{values::clip(firstNames)} + " " + std::string{values::clip(surnames)};
    return std::string{values::cutToCharacters(name, 49)};
}

std::string companyStatement(std::string_view company) {
    // The fixed part takes 17 characters, so a company name of up to 31 fits whole within the 48;
    // a longer one cuts into the end of the phrase.
    std::string text = std::string{values::clip(company)} + " la dotacion que ";
    return std::string{values::cutToCharacters(text, 48)};
}

std::string placeAndDate(std::string_view city, std::string_view dateInWords) {
    std::string text = std::string{values::clip(city)} + " , " + std::string{values::clip(dateInWords)};
    return std::string{values::cutToCharacters(text, 59)};
}

int blankRowsAfter(int lines) {
    // 5 lines fill 3 rows and leave 4 blank; 13 lines fill 7 and leave none.
    int rows = (lines + 1) / 2;  // half the lines, halves rounded upwards
    return rows < 7 ? 7 - rows : 0;
}

int signatureVariant(std::string_view setting) {
    return values::upper(values::clip(setting)) == "1" ? 1 : 2;
}

bool deliveredBefore(bool original, std::string_view state) {
    return original && values::clip(state) == "E";
}

// Together with deliveredBefore this splits an original's lines by state: "E" is left out, blank
// is printed and marked, and other states are printed without a mark.
bool marksDelivered(bool original, std::string_view state) {
    return original && values::clip(state).empty();
}

LineFate normalLineFate(const LineFacts& facts) {
    // The first test that applies decides, so an invisible employee is reported as NotVisible even
    // when also retired. includeRetired lifts only the employee's own state, not a retirement date
    // on the line.
    if (!facts.visible) return LineFate::NotVisible;
    if (facts.employeeRetired && !facts.includeRetired) return LineFate::Retired;
    if (facts.retirementDate) return LineFate::RetiredAtMaking;
    if (deliveredBefore(facts.original, facts.state)) return LineFate::AlreadyDelivered;
    return LineFate::Print;
}

}  // namespace qvdt::vouchers
