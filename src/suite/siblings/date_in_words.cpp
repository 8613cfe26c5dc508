/*
 * Spells numbers and dates in Spanish by composing small word tables. A date takes its month from
 * a table and, when words are asked for, sends day and year through numberInWords, which splits
 * off the thousands and has belowThousand spell each part.
 */
#include "suite/siblings/date_in_words.hpp"

#include <array>
#include <stdexcept>

#include "runtime/values/text.hpp"

namespace qvco9 {
namespace {

const std::array<const char*, 30> kToThirty{
    "cero",         "uno",         "dos",        "tres",        "cuatro",     "cinco",
    "seis",         "siete",       "ocho",       "nueve",       "diez",       "once",
    "doce",         "trece",       "catorce",    "quince",      "dieciséis",  "diecisiete",
    "dieciocho",    "diecinueve",  "veinte",     "veintiuno",   "veintidós",  "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
// The first three entries are never read, because numbers below 30 come whole from the table
// above.
const std::array<const char*, 10> kTens{"",          "",        "",        "treinta", "cuarenta",
                                        "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const std::array<const char*, 10> kHundreds{
    "",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
    "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos"};
const std::array<const char*, 12> kMonths{"enero",      "febrero", "marzo",     "abril",
                                          "mayo",       "junio",   "julio",     "agosto",
                                          "septiembre", "octubre", "noviembre", "diciembre"};

// Expects 0 to 999. The hundreds are peeled off and the remainder goes through the same function
// once more: 245 gives "doscientos" and then "cuarenta y cinco".
std::string belowThousand(int n) {
    if (n < 30) return kToThirty[static_cast<std::size_t>(n)];
    if (n < 100) {
        std::string out = kTens[static_cast<std::size_t>(n / 10)];
        return n % 10 == 0 ? out : out + " y " + kToThirty[static_cast<std::size_t>(n % 10)];
    }
    // Only the exact hundred is "cien"; 101 uses the table and becomes "ciento uno".
    if (n == 100) return "cien";
    std::string out = kHundreds[static_cast<std::size_t>(n / 100)];
    return n % 100 == 0 ? out : out + " " + belowThousand(n % 100);
}

}  // namespace

std::string numberInWords(int number) {
    if (number < 0 || number > 999999) throw std::out_of_range{"number out of range for words"};
    if (number < 1000) return belowThousand(number);
    // 2026 splits into 2 and 26, giving "dos mil" and "veintiséis"; a zero remainder adds nothing,
    // so 2000 is just "dos mil".
    int thousands = number / 1000, rest = number % 1000;
    // "veintiuno mil" is read "veintiún mil", and "uno mil" just "mil".
    std::string head = thousands == 1 ? std::string{} : belowThousand(thousands);
    // Before "mil" a final "uno" loses its o: 31000 reads "treinta y un mil".
    if (head.size() >= 3 && head.compare(head.size() - 3, 3, "uno") == 0)
        head = head.substr(0, head.size() - 1);
    if (head == "veintiun") head = "veintiún";
    std::string out = head.empty() ? "mil" : head + " mil";
    return rest == 0 ? out : out + " " + belowThousand(rest);
}

std::string fecha_letras(values::Date date, std::uint8_t inWords) {
    // Must come first, since the month of the date indexes the table below.
    if (date.isNull()) return {};
    std::string month = kMonths[date.month() - 1];
    if (inWords == 1) {
        std::string day = numberInWords(static_cast<int>(date.dayOfMonth())) + " de " + month + " de ";
        std::string words = day + numberInWords(date.year());
        // A few far years do not fit the text of 60 characters in words; they keep their digits.
        return values::characterCount(words) <= 60 ? words : day + std::to_string(date.year());
    }
    // Any value of inWords other than 1 ends here.
    return std::to_string(date.dayOfMonth()) + " de " + month + " de " + std::to_string(date.year());
}

}  // namespace qvco9
