#pragma once
// QVDT:EXPDLESIESA, "Transferencia de Dotacion a Inventarios Siesa": the delivery lines of a
// date range written to the SIESA transfer file as one inventory issue document.
//
// The file is written beside its target and renamed over it, so a file that cannot be written
// leaves the earlier one as it was, and the window stays open to try another name. With
// "Borrar Archivo Anterior" "No" the new document follows what the file held (a file that is
// not there yet is created).

#include <filesystem>
#include <functional>

#include "common/context.hpp"
#include "deliveries/transfer/siesa_records.hpp"
#include "runtime/db/connection.hpp"

namespace qvdt {

void ExpDleSiesa(Context& ctx);

namespace siesa {

struct Outcome {
    long lines = 0;     // movement lines written; 0 = none in the range (and no end record)
    db::Sql statement;  // the statement that read them, to show when there were none
};

// Writes the document of the delivery lines dated `from` to `to`, in employee and date order,
// whatever their state or company. `keepEarlier`: after what the file holds. `progress` is told,
// every 100 lines, how many are done and how many the whole table holds. Memory does not grow
// with the file. Throws files::FileError (in Spanish, for the clerk) when the file cannot be
// read, written or put in place, and db::Error when a statement fails; the earlier file then
// stays as it was.
Outcome writeTransfer(db::Connection& connection, const Parameters& parameters, values::Date from,
                      values::Date to, const std::filesystem::path& file, bool keepEarlier,
                      const std::function<void(long done, long total)>& progress = {});

}  // namespace siesa
}  // namespace qvdt
