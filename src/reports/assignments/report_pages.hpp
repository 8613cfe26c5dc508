#pragma once
// The page number of the reports that print the engine's own number ("Pagina 3") rather than the
// page and the count of pages: the common header's "Pagina x de y" in the same place.

#include "runtime/report/layout.hpp"

namespace qvdt {

inline report::Band withEnginePageNumber(report::Band header) {
    for (auto& field : header.fields) {
        if (field.kind != report::Field::Kind::PageOfTotal) continue;
        report::Field number = report::PageNumber{field.x, field.y};
        number.width = field.width;
        number.alignment = field.alignment;
        number.font = field.font;
        field = number;
    }
    return header;
}

}  // namespace qvdt
