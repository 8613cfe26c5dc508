#pragma once
// The small decisions of the delivery vouchers, as plain functions: values in, values out.

#include <string>
#include <string_view>

namespace qvdt::vouchers {

// GLO:TIPORECIBO: "Original" in any case prints the original; anything else prints a copy.
bool isOriginal(std::string_view kind);

// The copy mark of a voucher: blank for an original; `mark` ("COPIA", "C O P I A") otherwise.
std::string copyMark(std::string_view kind, std::string_view mark);

// LOC:LETRA: "a" after "Señor" for a woman (sex "F"), blank otherwise.
std::string salutationEnding(std::string_view sex);

// LOC:NOMBREEMP: the first names and the surnames, each clipped, one blank between (49 characters).
std::string employeeName(std::string_view firstNames, std::string_view surnames);

// LOC:EMPRESA: the company name clipped and " la dotacion que ", cut at 48 characters.
std::string companyStatement(std::string_view company);

// LOC:STRCIUFECHA of the normal voucher: the city clipped, " , " and the date in words.
std::string placeAndDate(std::string_view city, std::string_view dateInWords);

// The blank rows after a copy's lines of the personalised voucher: lines print two to a row,
// and a copy takes at least seven rows.
int blankRowsAfter(int lines);

// The page ends after the company's copy when it printed more lines than this.
inline constexpr int kLinesSharingAPage = 14;

// "qvdt:pieImprime": "1" prints the first variant of the signature block, anything else the second.
int signatureVariant(std::string_view setting);

// What the normal voucher does with a delivery line.
enum class LineFate {
    Print,
    NotVisible,        // the user may not see the employee
    Retired,           // the employee is retired and retired staff is not included
    RetiredAtMaking,   // the line carries a retirement date
    AlreadyDelivered,  // an original, and the line's original was printed before
};
struct LineFacts {
    bool visible = true;
    bool employeeRetired = false;  // EMP:ESTADO not blank
    bool includeRetired = false;   // GLO:RETIRADOS
    bool retirementDate = false;   // DLE:FCH_RET set
    bool original = false;
    std::string_view state;  // DLE:ESTADO
};
LineFate normalLineFate(const LineFacts& facts);

// Whether an original leaves the line out: its original voucher was printed already.
bool deliveredBefore(bool original, std::string_view state);
// Whether printing the line in an original marks it delivered (state blank).
bool marksDelivered(bool original, std::string_view state);

}  // namespace qvdt::vouchers
