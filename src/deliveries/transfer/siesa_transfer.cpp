/*
 * Exports the delivery lines of a date range to a fixed-width file and runs the window that starts
 * the export. ExpDleSiesa loads the settings into Parameters; its accept step checks them and
 * calls writeTransfer, which turns each row of an open cursor into a record and commits the file
 * last. Progress comes back through a callback into ctx.glo.treg and the percent label. Failures
 * leave writeTransfer as exceptions, which accept catches and reports.
 */
#include "deliveries/transfer/siesa_transfer.hpp"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "common/date_entry.hpp"
#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/files/replacing_file.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/layout.hpp"
#include "runtime/values/clock.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/qvlq.hpp"

namespace qvdt {

using db::Sql;
using suite::Cdt;
using suite::Dle;

namespace siesa {

namespace {

// The path names a drive ("A:\SIESA.TXT", the setting's default): a file there cannot be made on
// a system without drive letters, and must not land in the working folder under that odd name.
void refuseDriveLetter(const std::filesystem::path& file) {
#ifndef _WIN32
    const std::string name = file.string();
    // "A:\SIESA.TXT" is refused for its letter and colon, while "/tmp/siesa.txt" passes. The cast
    // is needed because isalpha is undefined for a negative char, which a byte above 127 can be.
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        throw files::FileError{"No se pudo crear el archivo " + name + ": la unidad " + name.substr(0, 2) +
                                   " no existe en este equipo",
                               ENOENT};
#else
    (void)file;
#endif
}

// Copies what the file holds into the new one, a block at a time; no file yet is no error.
void copyEarlier(const std::filesystem::path& file, files::ReplacingFile& out) {
    std::error_code missing;
    // The error_code overload does not throw filesystem_error, a type that the window's accept
    // step does not catch.
    if (!std::filesystem::exists(file, missing)) return;
    std::ifstream in{file, std::ios::binary};
    if (!in)
        throw files::FileError{"No se pudo leer el archivo " + file.string() + ": " + files::reasonOf(errno),
                               errno};
    // One buffer of 65,536 bytes is reused, so memory stays the same however large the earlier
    // file is.
    std::string block(std::size_t{64} * 1024, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // A short last read sets the fail state yet still delivers bytes, so they are written
        // before the loop tests the stream again. A file of 100,000 bytes arrives as 65,536 and
        // then 34,464; when the size is an exact multiple of the block, the last read brings
        // nothing and is skipped.
        if (in.gcount() > 0) out.write(std::string_view{block.data(), static_cast<std::size_t>(in.gcount())});
    }
    // Reaching the end of the file also ends the loop, with eof and fail set; bad alone marks a
    // real read error.
    if (in.bad())
        throw files::FileError{"No se pudo leer el archivo " + file.string() + ": " + files::reasonOf(EIO),
                               EIO};
}

// The columns of a delivery line that the file carries, in the order the statement reads them.
Sql lineColumns() {
    // lineFrom reads these columns by position, 0 to 5, so a column added or moved here must
    // change there as well.
    return Sql{"DLE.CLASE_DOTA, DLE.SUCURSAL, DLE.UBICACION, DLE.CCOSTO, DLE.CNT_ETG, DLE.TLL_DTE"};
}

Dle lineFrom(const db::Row& row) {
    // Just the six fields that movementRecord reads are filled; the rest of the Dle keeps its
    // initial values and must not be relied on.
    Dle line;
    line.clase_dota = db::asText(row[0]);
    line.sucursal = db::asText(row[1]);
    line.ubicacion = db::asText(row[2]);
    line.ccosto = db::asText(row[3]);
    line.cnt_etg = db::asReal(row[4]);
    line.tll_dte = db::asText(row[5]);
    return line;
}

}  // namespace

Outcome writeTransfer(db::Connection& connection, const Parameters& parameters, values::Date from,
                      values::Date to, const std::filesystem::path& file, bool keepEarlier,
                      const std::function<void(long, long)>& progress) {
    // Comes before the output is opened, so a refused name creates nothing.
    refuseDriveLetter(file);
    files::ReplacingFile out{file};
    // Has to run before the first record is written, so that the new document follows the earlier
    // content.
    if (keepEarlier) copyEarlier(file, out);

    long sequence = 0;
    auto record = [&](const std::string& bytes) {
        out.write(bytes);
        // Written explicitly because the records carry no line end; each line thus takes 2682 + 2
        // = 2684 bytes.
        out.write("\r\n");
    };
    record(startRecord(++sequence, parameters));
    record(headerRecord(++sequence, parameters));

    const long total = db::asInteger(connection.single(Sql{"SELECT COUNT(*) FROM DLE"}));
    Outcome outcome;
    // Kept in the outcome, not in a local, so that the caller can show the very statement that
    // found no lines.
    outcome.statement = Sql{"SELECT "} << lineColumns() << " FROM DLE WHERE DLE.FCH_ETG >= " << from
                                       << " AND DLE.FCH_ETG <= " << to
                                       << " ORDER BY DLE.EMPLEADO, DLE.FCH_ETG";
    // The catalogue rows met so far: one read per element, not per line.
    std::unordered_map<std::string, std::optional<Cdt>> elements;
    auto cursor = connection.query(outcome.statement);
    db::Row row;
    while (cursor->next(row)) {
        Dle line = lineFrom(row);
        std::string code{values::clip(line.clase_dota)};
        auto found = elements.find(code);
        // An element missing from the catalogue is stored as nullopt, so it too is looked up just
        // once. The fetch runs while the cursor is still open, so the connection must allow a
        // second statement during a read.
        if (found == elements.end()) found = elements.emplace(code, db::fetch<Cdt>(connection, {code})).first;
        // The pointer refers to the row held in the map and is needed just for this call; nullptr
        // tells movementRecord that there is no catalogue row.
        record(movementRecord(++sequence, parameters, line, found->second ? &*found->second : nullptr));
        ++outcome.lines;
        if (progress && outcome.lines % 100 == 0) progress(outcome.lines, total);
    }
    if (outcome.lines > 0) record(endRecord(++sequence, parameters));
    // Reports what the steps of 100 leave out: 250 lines are told as 100, 200 and 250. It is also
    // the one report when there are fewer than 100.
    if (progress) progress(outcome.lines, total);
    // Must stay the last step, since an exception before it leaves the target file untouched.
    out.commit();
    return outcome;
}

}  // namespace siesa

namespace {

// A setting of the window: read with its description, alphanumeric, with its default.
std::string setting(Context& ctx, std::string_view key, std::string_view description,
                    std::string_view fallback) {
    return qvlq::leervsv(ctx, key, 0, description, "Alfanumerica", fallback);
}

}  // namespace

void ExpDleSiesa(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:ExpDleSiesa",
                         "Transferencia de Dotacion a Inventarios Siesa",
                         {"?loc:F_i", "?Button6", "?loc:F_f", "?Button7", "?loc:F_CIA", "?loc:id_co",
                          "?loc:id_tipo_docto", "?loc:id_clase_docto", "?loc:id_concepto",
                          "?loc:id_bodega_sal", "?glo:arhsiesa", "?Button1", "?Close"}};
    if (!window) return;

    // The file name is read first, as the settings table lists it.
    std::string file = setting(ctx, "Qvdt:ARCHIVOsiesa", "Nombre y ruta del Archivo para la exportacion", "");
    // The setting is read with an empty default, so a blank stored value and an absent one both
    // end up with this path.
    if (values::clip(file).empty()) file = "A:\\SIESA.TXT";
    // The entry for the file name edits this global, and accept reads it from here, not from the
    // local file.
    ctx.glo.arhsiesa = file;
    siesa::Parameters p;
    p.cia = setting(ctx, "Qvdt:Ciasiesa", "Compañia", "001");
    p.idCo = setting(ctx, "Qvdt:Id_co", "Centro de operación", "GEN");
    p.idTipoDocto = setting(ctx, "Qvdt:id_tipo_docto", "Tipo de documento", "ESA");
    p.idClaseDocto = setting(ctx, "Qvdt:id_clase_docto", "Clase de documento", "062");
    p.idConcepto = setting(ctx, "Qvdt:id_concepto", "Concepto", "602");
    p.idBodegaSal = setting(ctx, "Qvdt:id_bodega_sal", "Bodega salida", "DOT");
    values::Date from = values::Clock::today();
    // Both ends start at today, and the query includes both, so the untouched window exports a
    // single day.
    values::Date to = from;
    // Starts with replacing the earlier file. The radio writes "N" or "S" here, and any value but
    // "S" makes writeTransfer keep the earlier content.
    ctx.glo.borra = "S";
    std::string percent;

    auto accept = [&] {
        auto blank = [](const std::string& text) { return values::clip(text).empty(); };
        // Everything is checked before the output is opened; one blank code or missing date stops
        // the run with the window still open.
        if (blank(ctx.glo.arhsiesa) || !from || !to || blank(p.cia) || blank(p.idCo) ||
            blank(p.idTipoDocto) || blank(p.idClaseDocto) || blank(p.idConcepto) || blank(p.idBodegaSal)) {
            ui::message(ctx.option(), "Diligencie Campos de la Pantalla", "Revise");
            return;
        }
        // Taken at each run, because the clerk may have changed the start date since the window
        // opened.
        p.fecha = from;
        siesa::Outcome outcome;
        try {
            outcome = siesa::writeTransfer(
                ctx.db(), p, from, to, std::string{values::clip(ctx.glo.arhsiesa)}, ctx.glo.borra != "S",
                [&](long done, long total) {
                    // Multiplied before dividing, since done / total in whole numbers would be 0
                    // until the end: 50 of 200 gives 25. The total is the whole table, so a
                    // partial range stops below 100. An empty table gives 0 instead of a division
                    // by zero.
                    ctx.glo.treg = total > 0 ? static_cast<std::int32_t>(done * 100 / total) : 0;
                    percent = std::to_string(ctx.glo.treg) + " %";
                    window.refresh();
                });
        } catch (const files::FileError& error) {
            // Nothing was replaced: the clerk may correct the name and try again.
            ctx.glo.treg = 0;
            percent.clear();
            ui::message(ctx.option(), error.what(), "Error");
            return;
        } catch (const db::Error& error) {
            // Clears the progress of the interrupted run before the error is shown.
            ctx.glo.treg = 0;
            percent.clear();
            stopForStatement(ctx, error, StopForm::Full, "DLE");
            return;
        }
        if (outcome.lines == 0) {
            // Rendered in the connection's dialect, so that the text on the clipboard is in the
            // form this database takes.
            std::string shown = outcome.statement.render(ctx.db().dialect());
            ui::copyToClipboard(ctx.option(), shown);
            ui::message(ctx.option(), "Exportacion de Dotacion a Siesa no generado",
                        "Revise " + std::string{values::clip(shown)});
        }
        ctx.glo.treg = 0;
        window.refresh();
        // Reached with or without lines; the earlier returns are what keep the window open for
        // another try.
        window.close();
    };

    using namespace ui;
    // The entries edit p, from, to and ctx.glo directly, and accept reads the same variables, so
    // these locals must live until run returns.
    window.run(Column{
        Group{"Fechas de Transferencia",
              {Form{withCalendar(ctx, Entry{"?loc:F_i", "&Del :", from, "@d6."}, from, "?Button6"),
                    withCalendar(ctx, Entry{"?loc:F_f", "&Al :", to, "@d6."}, to, "?Button7")}}},
        Group{
            "Datos Variables",
            // The codes share one width, so that the setting each comes from reads in a column.
            {Form{
                Entry{"?loc:F_CIA", "&Compañia :", p.cia, "@s3"}.withWidth(5).withNote("===> Qvdt:Ciasiesa"),
                Entry{"?loc:id_co", "Centro de &Operacion :", p.idCo, "@s3"}.withWidth(5).withNote(
                    "===> Qvdt:Id_co"),
                Entry{"?loc:id_tipo_docto", "&Tipo de documento :", p.idTipoDocto, "@s3"}
                    .withWidth(5)
                    .withNote("===> Qvdt:id_tipo_docto"),
                Entry{"?loc:id_clase_docto", "C&lase de documento :", p.idClaseDocto, "@s3"}
                    .withWidth(5)
                    .withNote("===>Qvdt:id_clase_docto"),
                Entry{"?loc:id_concepto", "Co&ncepto :", p.idConcepto, "@s3"}.withWidth(5).withNote(
                    "===>Qvdt:id_concepto"),
                Entry{"?loc:id_bodega_sal", "&Bodega salida :", p.idBodegaSal, "@s5"}.withWidth(5).withNote(
                    "===>Qvdt:id_bodega_sal"),
                Entry{"?glo:arhsiesa", "Arc&hivo a Transferir :", ctx.glo.arhsiesa, "@s255"}.withWidth(40),
                Radio{"?glo:borra", "Borrar Archivo Anterior", ctx.glo.borra, {"No", "Si"}, {"N", "S"}}}}},
        Label{"?Progreso", "Avance :", percent, "@s6"},
        Buttons{Button{"?Button1", "&Aceptar", accept}.asDefault(), Close{"&Salir", "?Close"}},
    });
}

}  // namespace qvdt
