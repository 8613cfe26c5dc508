/*
 * Edits the current level in its buffer and copies it into the shared queue only on acceptance, so
 * cancelling needs no undo. Typed codes go through a check that may open the lookup, while the
 * lookup buttons open it directly; both paths for the lower bound then lift the upper bound if
 * needed.
 */
#include "common/classification/level_form.hpp"

#include "common/classification/queue.hpp"
#include "common/security.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

void FrmDteQcl(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:FrmDTEQCL",
                         "Asignar Clasificación",
                         {"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4", "?Button2", "?Cancel"}};
    if (!window) return;
    auto& current = ctx.buffer<classification::CurrentLevel>();
    // A reference into the buffer: the entry fields write straight to it, and the code lookup
    // below is built on the same entry.
    suite::QclEntry& level = current.entry;
    classification::LevelCodes codes{ctx, level};

    // A typed code stays when it is on file; otherwise the lookup opens on it. False when the
    // lookup was cancelled: the code stays as typed and the cursor goes back to it.
    auto check = [&](std::string& code, const char* control) {
        code = std::string{values::clip(code)};
        // A blank code is accepted without a lookup, so a bound can be emptied.
        if (code.empty()) return true;
        ctx.glo.indice = level.clasifica;
        if (codes.onFile(code)) return true;
        if (auto chosen = codes.choose(code, window.lookupRequest())) {
            code = *chosen;
            return true;
        }
        window.focus(control);
        return false;
    };
    auto raiseTo = [&] {
        // Compared as text: with "B20" to "B10" the upper bound becomes "B20", and an empty one
        // takes the lower code.
        if (level.hasta < level.desde) level.hasta = level.desde;
    };
    auto lookup = [&](std::string& code) {
        // On cancel the code keeps its former value, and the false result tells the caller to
        // leave the upper bound alone.
        if (auto chosen = codes.choose(std::string{values::clip(code)}, window.lookupRequest())) {
            code = *chosen;
            return true;
        }
        return false;
    };

    window.run(ui::Column{
        ui::Group{"",
                  {ui::Form{ui::Label{"?QCL:CLASIFICA", "Clasificacion :", level.clasifica, "@s20"},
                            ui::Entry{"?QCL:CNS", "&Prioridad", level.cns, "@n-4"},
                            ui::Label{"?QCL:PROMPT", "", level.prompt, "@s40"},
                            ui::Entry{"?QCL:DESDE", "&Desde", level.desde, "@s20"}
                                .withTip("Desde")
                                .onAccepted([&] {
                                    if (check(level.desde, "?QCL:DESDE")) raiseTo();
                                })
                                .withLookup(
                                    [&] {
                                        if (lookup(level.desde)) raiseTo();
                                    },
                                    "?Button3"),
                            ui::Entry{"?QCL:HASTA", "&Hasta", level.hasta, "@s20"}
                                .withTip("Hasta")
                                .onAccepted([&] { check(level.hasta, "?QCL:HASTA"); })
                                .withLookup([&] { lookup(level.hasta); }, "?Button4")}}},
        ui::Buttons{ui::Button{"?Button2", "&Aceptar",
                               [&] {
                                   // Sorting goes by orden_cns, so the typed priority counts for
                                   // order only from here. The entry keeps its place; the queue is
                                   // not sorted again.
                                   level.orden_cns = level.cns;
                                   level.nombre = std::string{values::cutToCharacters(level.clasifica, 20)};
                                   auto& queue = ctx.glo.qcl;
                                   // A position outside the queue writes nothing, and the window
                                   // still closes.
                                   if (current.position >= 0 && current.position < static_cast<int>(queue.size()))
                                       queue[static_cast<std::size_t>(current.position)] = level;
                                   window.close();
                               }}
                        .asDefault(),
                    ui::Close{"&Cancelar", "?Cancel"}},
    });
}

}  // namespace qvdt
