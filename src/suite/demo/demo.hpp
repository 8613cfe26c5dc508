#pragma once
// A made-up company to try the endowment module on: two companies with their administrative
// structure, employees with salaries and earlier employments, an element catalogue with rules,
// assignments and a technical sheet, the delivery-period and inventory calendars, opening stock,
// one closed delivery of the previous period, the settings the module reads and a query-only user.
//
// Every date is computed from values::Clock::today(), so the data is always current: the delivery
// periods are the four-month periods (January–April, May–August, September–December) from the
// start of last year up to the one after today's, and "the period" below is today's.
// The same seed and the same day give the same rows; names, sizes, salaries and dates change
// with the seed, the roles below do not.
//
// Employee codes are "E" and six digits (E000001 …). Company "01" holds every employee except
// those whose number is 4 or 9 modulo 10, who belong to company "02". Employees whose number has
// one of these remainders modulo 50 are made to fail one check of the generation of the period's
// delivery lines (with 200 employees: the remainder, then +50, +100, +150):
//
//   3, 33   sex: a man assigned the women's blouse "BLUSA" (E000003 …), a woman assigned the men's
//           trousers "DRIL" (E000033 …): "Sexo No Corresponde".
//   8, 18, 28, 38, 48
//           periodicity: the holders of "CAMISA" among them received it in the closed delivery of
//           the previous period, and its periodicity (120 days) has not passed by the period's start
//           (E000008, E000018 …). Only with DemoSize::pastDelivery.
//   5       days worked: retired a few days after the period began, fewer days than the 30 that
//           "CAMISA", "JEAN" and "OVEROL" ask: "No Cumple por Dias Minimos" (E000005 …).
//   13      salary cap: supervisors earning more than the two minimum salaries of the capped
//           elements: "Excede Tope Salarial" (E000013 …). Those at 23 earn exactly two minimum
//           salaries and pass.
//   15      stock: assigned the boots "BOTAS" in size 44, of which the warehouses hold none:
//           "No hay existencias del artículo" when the stock leaves at generation
//           ("Qvdt:Descarga" "G"; the demo discharges at the voucher, "R") (E000015 …).
//   20      retirement: retired before the period began, assignments still active:
//           "Empleado Retirado" (E000020 …).
//   25      size: "CAMISA" assigned without a size, with sizes handled ("Qvdt:Mnjtalla" "S"):
//           "Talla no Asignada " (E000025 …).
//
// Also: at 30 the gloves "GUANTES" are assigned but inactive (left out); at 40 the employee was
// hired during the period (and still works enough days); at 45 the employee was rehired and has
// an earlier employment. Every other employee passes every check for every assignment, a few
// above the cap among them (engineers, managers) who hold no capped element.
//
// The elements, in catalogue order: CAMISA, JEAN (by trade, "Oficio"), BOTAS, BLUSA, OVEROL (by
// cost centre, "Ccosto"), GUANTES, CASCO (permanent), GAFAS, TAPABOCAS (manual), CHAQUETA, DRIL,
// CHALECO (by trade); beyond twelve, further per-employee elements. A smaller catalogue keeps the
// first ones, and the checks whose element is left out have no failing employees.

#include <cstdint>

#include "runtime/db/connection.hpp"
#include "runtime/values/date.hpp"

namespace suite {

struct DemoSize {
    int employees = 200;       // number of employees
    int elements = 12;         // number of elements in the catalogue (at least 1)
    bool pastDelivery = true;  // write the closed delivery of the previous period
    std::uint32_t seed = 1;    // same seed, same data
};

// Fills a created, empty schema with the demo data, in one transaction: on any failure nothing
// stays. Refuses (std::runtime_error, a message for the user) a database that already holds
// employees or elements. Rows are written in multi-row statements, so that a demo of a hundred
// thousand employees (some 700,000 assignments) loads in well under a minute. Throws db::Error
// when a write fails.
void fillDemo(db::Connection& connection, const DemoSize& size);

// The four-month delivery period (January–April, May–August, September–December) of a day, as
// the demo's calendar has it.
struct DemoPeriod {
    values::Date start, end;
};
DemoPeriod demoPeriodOf(values::Date day);

}  // namespace suite
