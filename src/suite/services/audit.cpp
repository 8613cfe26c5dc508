// The audit log of the forms (MAKELOG).

#include "runtime/db/records.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {

void makelog(suite::Context& ctx, std::string_view label, std::string_view file, std::string_view image,
             std::uint8_t action, std::string_view user, values::Date date, values::Time time) {
    // A record image may hold bytes that are no text (a NUL ends a text on the server, a broken
    // sequence is refused there): they are kept visible instead of failing the change they record.
    std::string text = values::repairUtf8(image);
    for (char& c : text)
        if (c == '\0') c = ' ';
    suite::Aud entry;
    entry.etiqueta = std::string{label};
    entry.archivo = std::string{file};
    entry.accion = action;
    entry.usuario = std::string{user};
    entry.fecha = date;
    entry.hora = time;
    entry.imagen = std::move(text);
    // No transaction of its own: the entry commits or rolls back with the change it records.
    db::insert(ctx.db(), entry);
}

}  // namespace brf55
