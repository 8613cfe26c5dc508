#pragma once
// Texts that try the module's handling of what clerks type and what the data holds: quotes,
// statements, wildcards, backslashes, line breaks, tabs, broken UTF-8, a value longer than any
// column, and dates that do not exist.

#include <string>
#include <vector>

#include "runtime/values/text.hpp"

namespace faults {

struct Hostile {
    const char* what;
    std::string text;
};

inline std::string longText() {
    std::string text;
    while (values::characterCount(text) < 400) text += "Ñandú ' % ";
    return text;
}

inline const std::vector<Hostile>& hostileTexts() {
    static const std::vector<Hostile> texts{
        {"a quote", "D'Alemán"},
        {"double quotes", "Camisa \"talla\" única"},
        {"a statement", "x'; DROP TABLE DLE; --"},
        {"a condition always true", "' OR '1'='1"},
        {"wildcards", "100% algodón_*?"},
        {"backslashes", "Bodega\\Norte\\"},
        {"line breaks", "primera\nsegunda\r\ntercera"},
        {"a tab", "uno\tdos"},
        {"lone continuation bytes",
         "Pe\x80\xBF"
         "a"},
        {"a sequence cut at the end", "Peñ\xC3"},
        {"a sequence cut inside",
         "A\xE2\x82"
         "Z"},
        {"trailing blanks", "Camisa talla M   "},
        {"longer than any column", longText()},
        {"the 31st of February", "31/02/2026"},
        {"a date of zeros", "00/00/0000"},
        {"a date of nines", "99/99/9999"},
    };
    return texts;
}

}  // namespace faults
