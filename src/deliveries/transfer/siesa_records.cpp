#include "deliveries/transfer/siesa_records.hpp"

#include <cstdio>

#include "runtime/files/cp1252.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"

namespace qvdt::siesa {

namespace {

// A record being laid out: blanks, with fields put at their positions.
class Record {
  public:
    Record() : bytes_(kLineBytes, ' ') {}

    // Puts `utf8` at `position` (from 1), cut or blank-padded to `width` bytes.
    Record& put(std::size_t position, std::size_t width, std::string_view utf8) {
        return putBytes(position, width, fieldText(utf8));
    }
    // The same with a value already in Windows-1252.
    Record& putBytes(std::size_t position, std::size_t width, std::string text) {
        text.resize(width, ' ');
        bytes_.replace(position - 1, width, text);
        return *this;
    }
    // The common head of every record: sequence, type, subtype, version and company.
    Record& head(long sequence, std::string_view type, std::string_view version, const Parameters& p) {
        char number[16];
        std::snprintf(number, sizeof number, "%07ld", sequence);
        return put(1, 7, number).put(8, 4, type).put(12, 2, "00").put(14, 2, version).put(16, 3, p.cia);
    }
    std::string take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

constexpr std::string_view kZeroAmount = "000000000000000.0000";

// A control character: C0, DEL and C1 (U+0080 to U+009F), and the Unicode line and paragraph
// separators; each one breaks or shifts a fixed-width line.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string fieldText(std::string_view utf8) {
    // Control characters go first, on the UTF-8 side, so that a C1 control is never taken for
    // the Windows-1252 character of the same byte.
    std::string clean;
    clean.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (i + length > utf8.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) length = 1;  // broken: a "?"
        char32_t code = byte;
        if (length > 1) {
            code = byte & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k)
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (isControl(code)) {
            clean += ' ';
        } else {
            clean.append(utf8.substr(i, length));
        }
        i += length;
    }
    return files::toCp1252(clean);
}

std::string motive(std::string_view branch) {
    std::string b = values::upper(values::clip(branch));
    return b == "SAL" || b == "HEL" ? "13" : "14";
}

std::string baseQuantity(double quantity) {
    static const values::Picture whole{"@n15"};
    return values::format(whole, quantity) + ".0000";
}

std::string startRecord(long sequence, const Parameters& p) {
    return Record{}.head(sequence, "0000", "01", p).take();
}

std::string endRecord(long sequence, const Parameters& p) {
    return Record{}.head(sequence, "9999", "01", p).take();
}

std::string headerRecord(long sequence, const Parameters& p) {
    Record r;
    r.head(sequence, "0450", "02", p)
        .put(19, 1, "1")
        .put(20, 3, p.idCo)
        .put(23, 3, p.idTipoDocto)
        .put(26, 8, kDocument)
        .put(34, 8, p.fecha.digits8())
        .put(42, 15, "000000000000001")
        .put(57, 4, "0602")
        .put(61, 1, "1")
        .put(62, 1, "1")
        .put(318, 3, p.idConcepto)
        .put(321, 5, p.idBodegaSal)
        .put(352, 8, "00000000")
        .put(498, 15, "000000000000000")
        .put(513, 20, kZeroAmount)
        .put(533, 20, kZeroAmount)
        .put(553, 20, kZeroAmount);
    return r.take();
}

std::string movementRecord(long sequence, const Parameters& p, const suite::Dle& line,
                           const suite::Cdt* element) {
    // Parts of codes are taken by character, after the conversion, where a character is a byte.
    std::string code = element ? fieldText(element->clase_dota) : std::string{};
    std::string unit = code.size() >= 7 ? code.substr(6, 4) : std::string{};
    std::string item = fieldText(line.clase_dota).substr(0, 4);
    Record r;
    r.head(sequence, "0470", "03", p)
        .put(19, 3, p.idCo)
        .put(22, 3, p.idTipoDocto)
        .put(25, 8, kDocument)
        .put(33, 10, "00" + std::string{kDocument})
        .put(98, 5, p.idBodegaSal)
        .put(103, 10, "40101")
        .put(128, 3, p.idConcepto)
        .put(131, 2, motive(line.sucursal))
        .put(133, 3, p.idCo)
        .put(136, 2, line.ubicacion)
        .put(138, 15, line.ccosto)
        .putBytes(168, 4, unit)
        .put(172, 20, baseQuantity(line.cnt_etg))
        .put(192, 20, kZeroAmount)
        .put(212, 20, kZeroAmount)
        .putBytes(2556, 7, "000" + item)
        .put(2633, 20, line.tll_dte)
        .put(2653, 20, element ? element->color : std::string{});
    return r.take();
}

}  // namespace qvdt::siesa
