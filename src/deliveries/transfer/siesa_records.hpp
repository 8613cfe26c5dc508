#pragma once
// The records of the SIESA transfer file, the inventory issue document that the external
// inventory system imports: a start record, one document header, one movement line per delivery
// line and an end record.
//
// Every record is one line of exactly 2682 bytes in Windows-1252 (the caller adds CR LF): its
// fields from position 1, the rest blank. A text is left-aligned and blank-padded in its field
// and cut when longer; a control character in a value (a line break, a tab) becomes a blank and a
// character that Windows-1252 lacks a "?", so a value never moves the fields after it.
// Pure functions, safe on any thread.

#include <string>
#include <string_view>

#include "runtime/values/date.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt::siesa {

inline constexpr std::size_t kLineBytes = 2682;

// The document's variable data, as the transfer window takes them.
struct Parameters {
    std::string cia;           // company (3)
    std::string idCo;          // operations centre (3)
    std::string idTipoDocto;   // document type (3)
    std::string idClaseDocto;  // document class: required in the window, carried by no record
    std::string idConcepto;    // concept (3)
    std::string idBodegaSal;   // issuing warehouse (5)
    values::Date fecha;        // the document's date: the first day of the range
};

// The document number of every transfer.
inline constexpr std::string_view kDocument = "00000001";

std::string startRecord(long sequence, const Parameters& parameters);
std::string headerRecord(long sequence, const Parameters& parameters);
// One delivery line; `element` is its catalogue row, or nullptr when the element is not there.
std::string movementRecord(long sequence, const Parameters& parameters, const suite::Dle& line,
                           const suite::Cdt* element);
std::string endRecord(long sequence, const Parameters& parameters);

// F470_ID_MOTIVO: "13" for the branches "SAL" and "HEL" (clipped, any case), else "14".
std::string motive(std::string_view branch);
// F470_CANT_BASE: the quantity rounded to a whole number in 15 positions, right-aligned, with a
// comma between thousands, then ".0000".
std::string baseQuantity(double quantity);
// A value as it goes into a field: Windows-1252, control characters as blanks.
std::string fieldText(std::string_view utf8);

}  // namespace qvdt::siesa
