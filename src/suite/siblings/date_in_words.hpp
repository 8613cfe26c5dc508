#pragma once
// QVCO9:FECHA_LETRAS: a date written in Spanish words, as vouchers and certificates print it.

#include <cstdint>
#include <string>

#include "runtime/values/date.hpp"

namespace qvco9 {

// With `inWords` 1, day and year in words: "quince de marzo de dos mil veintiséis"; with 0, in
// digits: "15 de marzo de 2026". No date gives a blank text. The text holds at most 60 characters:
// a year too long in words keeps its digits.
std::string fecha_letras(values::Date date, std::uint8_t inWords);

// A whole number from 0 to 999999 in Spanish words, as a date's day and year are read:
// 1 "uno", 21 "veintiuno", 100 "cien", 2026 "dos mil veintiséis".
std::string numberInWords(int number);

}  // namespace qvco9
