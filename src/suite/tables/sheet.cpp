#include "suite/tables/sheet.hpp"

namespace suite {

const db::Table<Plx>& Plx::table() {
    static const db::Table<Plx> t{"PLX",
                                  {
                                      db::text("POLITICA", &Plx::politica, 9),
                                      db::integer("PREGUNTA", &Plx::pregunta),
                                      // Our width; the sheet prints 40 characters of it.
                                      db::text("NOMBRE", &Plx::nombre, 101),
                                      // Our width; the longest type name has 6 characters.
                                      db::text("TIPO", &Plx::tipo, 11),
                                  },
                                  {db::unique("PLXLLAVE", {"POLITICA", "PREGUNTA"})}};
    return t;
}

const db::Table<Cdtp>& Cdtp::table() {
    static const db::Table<Cdtp> t{"CDTP",
                                   {
                                       db::text("CLASE_DOTA", &Cdtp::clase_dota, 13),
                                       db::text("POLITICA", &Cdtp::politica, 9),
                                       // Our width: the window lists it in a text of 226.
                                       db::text("DESCRIPCION", &Cdtp::descripcion, 226),
                                   },
                                   {db::unique("CDTPLLAVE", {"CLASE_DOTA", "POLITICA"})}};
    return t;
}

const db::Table<Cdtx>& Cdtx::table() {
    static const db::Table<Cdtx> t{"CDTX",
                                   {
                                       db::text("CLASE_DOTA", &Cdtx::clase_dota, 13),
                                       db::text("POLITICA", &Cdtx::politica, 9),
                                       db::integer("PREGUNTA", &Cdtx::pregunta),
                                       db::date("FECHA", &Cdtx::fecha),
                                       db::text("TEXTO", &Cdtx::texto, 226),
                                       db::real("VALOR", &Cdtx::valor),
                                       // A long text of no given width; room for a few pages.
                                       db::text("MEMOS", &Cdtx::memos, 32001),
                                   },
                                   // Our key: there is one answer per element, policy and question.
                                   {db::unique("CDTXLLAVE", {"CLASE_DOTA", "POLITICA", "PREGUNTA"})}};
    return t;
}

}  // namespace suite
