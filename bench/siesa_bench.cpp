// siesa: the transfer file of 100,000 delivery lines, against reading the same rows and writing as
// many bytes: what laying out the records, converting them and reading the catalogue adds.

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "bench/bench.hpp"
#include "deliveries/transfer/siesa_transfer.hpp"
#include "runtime/db/records.hpp"
#include "runtime/db/schema.hpp"
#include "runtime/files/replacing_file.hpp"
#include "suite/tables/all.hpp"
#include "suite/tables/endowment.hpp"

namespace {

// Fills the catalogue and the delivery lines, times writeTransfer over all of them and then times
// a plain read and write of about the same size. The two timings share the connection, the date
// range and a scratch folder that is removed once both are done. kLines sets both how many lines
// fill inserts and how many the transfer must report, so the two can't drift apart.
constexpr int kLines = 100000;
constexpr int kElements = 60;

// The tables must exist already. Rows go in one by one, all within a single transaction.
void fill(db::Connection& conn) {
    db::Transaction tx{conn};
    for (int e = 0; e < kElements; ++e) {
        suite::Cdt element;
        // Twelve characters, as in ELEM-1000XYZ, the width that the floor gives the code in its
        // record.
        element.clase_dota = "ELEM-" + std::to_string(1000 + e) + "XYZ";
        element.descripcion = "Elemento de dotación " + std::to_string(e);
        element.color = "Azul añil";
        db::insert(conn, element);
    }
    values::Date first = values::Date::fromYmd(2026, 1, 1);
    for (int i = 0; i < kLines; ++i) {
        suite::Dle line;
        line.cnsdlc = "20260101" + std::to_string(10000000 + i % 500);
        line.empleado = "E" + std::to_string(100000 + i);
        line.clase_dota = "ELEM-" + std::to_string(1000 + i % kElements) + "XYZ";
        // Runs from 1 January (i % 90 = 0) to 31 March (89), the exact range asked for below. A
        // wider spread would leave lines out and fail the count.
        line.fch_etg = first.plusDays(i % 90);
        line.sucursal = i % 3 == 0 ? "SAL" : "NORTE";
        line.ubicacion = "01";
        line.ccosto = "Peña-" + std::to_string(i % 40);
        line.cnt_etg = 1 + i % 3;
        line.tll_dte = "XL";
        line.observacion = "Entrega de temporada";
        db::insert(conn, line);
    }
    tx.commit();
}

bench::Register siesa{
    "siesa", "archivo SIESA de 100.000 líneas frente a leer las filas y escribir los mismos bytes",
    [](const std::string& target) {
        bench::Timing t;
        auto conn = db::open(target);
        db::createTables(*conn, suite::allTables());
        fill(*conn);
        auto folder = std::filesystem::temp_directory_path() / ("siesa-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        qvdt::siesa::Parameters p{
            "001", "GEN", "ESA", "062", "602", "DOT", values::Date::fromYmd(2026, 1, 1)};
        values::Date from = values::Date::fromYmd(2026, 1, 1), to = from.plusDays(89);
        long lines = 0;
        t.ours = bench::seconds([&] {
            lines = qvdt::siesa::writeTransfer(*conn, p, from, to, folder / "SIESA.TXT", false).lines;
        });
        // A transfer that skipped lines would look faster than it is, so it gives an error and no
        // ratio.
        if (lines != kLines) throw std::runtime_error{"siesa: " + std::to_string(lines) + " líneas"};
        t.floor = bench::seconds([&] {
            files::ReplacingFile out{folder / "PISO.TXT"};
            std::string record(qvdt::siesa::kLineBytes + 2, ' ');
            auto cursor =
                conn->query(db::Sql{"SELECT DLE.CLASE_DOTA, DLE.SUCURSAL, DLE.UBICACION, DLE.CCOSTO, "
                                    "DLE.CNT_ETG, DLE.TLL_DTE FROM DLE WHERE DLE.FCH_ETG >= "}
                            << from << " AND DLE.FCH_ETG <= " << to << " ORDER BY DLE.EMPLEADO, DLE.FCH_ETG");
            db::Row row;
            // Three records go before the lines, which makes 100,003 in the floor's file.
            for (int i = 0; i < 3; ++i) out.write(record);
            while (cursor->next(row)) {
                std::string code = db::asText(row[0]);
                // Pads or cuts to 12 bytes, so that the replace swaps equal lengths and the record
                // keeps its size from one row to the next.
                code.resize(12, ' ');
                record.replace(0, 12, code);
                out.write(record);
            }
            // Inside the timing, so that completing the file counts in the floor.
            out.commit();
        });
        std::filesystem::remove_all(folder);
        return t;
    }};

}  // namespace
