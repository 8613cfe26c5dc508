#pragma once
// The fixed part of the demo: companies, cities, structure kinds and their codes, positions
// (which codes, salary and elements go with each trade), the element catalogue, size charts and
// names. The demo filler draws employees from these lists.

#include <string>
#include <string_view>
#include <vector>

#include "suite/tables/employees.hpp"

namespace suite::demo {

struct City {
    const char* code;
    const char* name;
};

struct Company {
    const char* code;
    const char* name;
    const char* nit;
    const char* city;
};

struct Code {
    const char* code;
    const char* description;
};

// A structure kind: its definition (DTR), the employee column that holds an employee's code for
// it, and its codes.
struct Kind {
    const char* indice;        // the name that TRC, DRS and CDT hold ("Ccosto")
    const char* descripcion;   // display name
    const char* etiqueta;      // caption of a classification level
    std::string Emp::*column;  // the employee column holding the code
    bool perCompany;           // codes per company (DTX): the branches, which carry the company headers
    bool everyCompany;         // used by every company; otherwise only by the first
    std::vector<Code> codes;   // codes shared by all companies (DTS); empty for a kind per company
};

// A branch: a code of the kind held per company, with its company's header fields.
struct Branch {
    const char* company;
    const char* code;
    const char* description;
    int weight;  // share of the company's employees
};

enum class SizeChart { Shirt, Trousers, Boots, Single };

struct Sizes {
    std::vector<const char*> stocked;  // the sizes the warehouse keeps
    std::vector<const char*> men;      // what men wear, the common sizes repeated
    std::vector<const char*> women;
};

struct ElementDef {
    const char* code;  // element code, also its inventory article
    const char* description;
    const char* type;  // "Dotacion", "Proteccion" or "Ambos"
    const char* sex;   // "M", "F" or "U"
    double unitValue;
    bool permanent;
    bool manual;
    const char* byKind;                  // structure kind of its rules; "" = assigned per employee
    std::vector<const char*> ruleCodes;  // the codes of that kind that are entitled
    bool salaryCap;                      // capped at two minimum salaries
    double minimumDays;
    int periodicity;  // days
    const char* color;
    SizeChart sizes;
    const char* soldOut;  // a stocked size of which the warehouses hold none; "" = none
    double quantity;      // handed out at each delivery
};

// A trade with the codes, salary and per-employee elements that go with it.
struct Position {
    const char* oficio;
    const char* area;
    const char* dpto;
    std::vector<const char*> ccostos;
    const char* grupo;
    std::vector<const char*> subgrupos;
    std::vector<const char*> ubicaciones;
    const char* nivel;
    std::vector<const char*> secciones;
    const char* claseEmp;
    const char* division;
    std::vector<const char*> subdivisiones;
    int weight;        // share of the staff
    int malePercent;   // share of men
    double salaryLow;  // monthly salary, in minimum salaries
    double salaryHigh;
    bool dailyWage;                     // may be paid by the day
    std::vector<const char*> elements;  // assigned per employee, when the employee's sex fits
};

const std::vector<City>& cities();
const std::vector<Company>& companies();
const std::vector<Kind>& kinds();
const std::vector<Branch>& branches();
const Sizes& sizes(SizeChart chart);
// The element catalogue: the twelve elements the demo is built around.
const std::vector<ElementDef>& elements();
const std::vector<Position>& positions();
const Position& position(std::string_view oficio);

const std::vector<const char*>& menNames();
const std::vector<const char*>& womenNames();
const std::vector<const char*>& surnames();

// The legal minimum monthly salary of a year, a round figure growing 7 % a year.
double minimumSalary(int year);

}  // namespace suite::demo
