/*
 * Builds the texts that identify a new control, joining a clock value of eight digits to the
 * delivery date or to a kind and code. A number already in DLC is avoided by raising the clock,
 * here by element and in the caller's own loop by structure.
 */
#include "deliveries/generation/control_numbers.hpp"

#include <cstdio>

#include "runtime/db/sql.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"

namespace qvdt::generation {

namespace {
std::string eightDigits(std::int32_t clock) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", static_cast<int>(clock % 100000000));
    return text;
}
}  // namespace

std::string controlNumberByElement(values::Date delivery, std::int32_t clock) {
    return delivery.digits8() + eightDigits(clock);
}

std::string controlNumberByStructure(std::int32_t clock, std::string_view kind, std::string_view code) {
    std::string number =
        eightDigits(clock) + "#" + std::string{values::clip(kind)} + std::string{values::clip(code)};
    // The cut takes from the end, so the clock in front survives and raising it still changes the
    // number.
    return std::string{values::cutToCharacters(number, 30)};
}

std::string freeControlNumberByElement(db::Connection& conn, values::Date delivery) {
    std::int32_t clock = values::Clock::now().time.value();
    std::string number;
    do {
        number = controlNumberByElement(delivery, clock++);
    } while (conn.firstRow(db::Sql{"SELECT 1 FROM DLC WHERE CNSDLC = "} << number));
    return number;
}

std::string deliveryNumberText(int number) {
    return std::to_string(number).substr(0, 2);
}

}  // namespace qvdt::generation
