/*
 * Opens the menu tree window and turns the user's choices into started procedures. The inventory
 * set-up and the user's mode come first, since they decide whether the window opens and which rows
 * it gets. The row vector is then the single source: the tree and the flat list are display copies
 * in the same order, so an index is valid in all three, and a change of level shows only after a
 * redraw. Starting a procedure may hide the window and tell the host frame, whose events can show
 * it again. The frame callback and the address of the open tree are globals under one mutex.
 */
#include "shell/tree.hpp"

#include <mutex>

#include "common/pass_through.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "shell/dispatch.hpp"
#include "shell/host_frame.hpp"
#include "shell/menu_rows.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"
#include "suite/tables/inventory.hpp"

namespace qvdt::shell {
namespace {

// Guards both gFrame and gTree. It is not recursive, so it must not be held while the frame
// callback runs.
std::mutex gFrameMutex;
std::function<void(int, int)> gFrame;
// Where postToTree sends its events. A null option means that no tree is open; otherwise it points
// into the context of the running TreeApp, which clears it before returning.
struct TreeAddress {
    ui::Option* option = nullptr;
    int window = 0;
} gTree;

// The inventory set-up of an opening tree: transaction codes, warehouse, and the main
// warehouse of the user's company, created when missing. Returns false when it could not be.
bool setUpInventory(Context& ctx, const std::string& handling) {
    // Not handling inventory counts as success. Case and padding do not matter, so "s " also
    // switches the set-up on.
    if (values::upper(values::clip(handling)) != "S") return true;
    // Must come before the warehouse setting is read, because this value is the default offered
    // there: a code already present is kept, and "01" steps in only for a blank one.
    if (values::clip(ctx.glo.bodega).empty()) ctx.glo.bodega = "01";
    ctx.glo.traninvsalida = qvlq::leervsv(ctx, "Qvdt:TranInvSalida", 0,
                                          "Transaccion de salida de Inventarios", "Alfanumerica", "02");
    ctx.glo.traninvdevolu = qvlq::leervsv(ctx, "Qvdt:TranInvDevolu", 0,
                                          "Transaccion de Devolucion de Inventarios", "Alfanumerica", "03");
    ctx.glo.bodega =
        qvlq::leervsv(ctx, "Qvdt:BodegaInv", 0, "Bodega de Inventarios", "Alfanumerica", ctx.glo.bodega);
    // A warehouse table that cannot be read is told; then the main warehouse is not there for
    // certain, which ends the program as a warehouse that cannot be created does.
    try {
        // Only a successful read without a row goes on to create the warehouse; a failed read does
        // not.
        if (db::fetch<suite::Bdg>(ctx.db(), {ctx.glo.ciausr, ctx.glo.bodega})) return true;
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::Full, "BDG", false);
        return false;
    }
    suite::Bdg main{ctx.glo.ciausr, ctx.glo.bodega, "Bodega Principal"};
    try {
        db::insert(ctx.db(), main);
        return true;
    } catch (const db::Error&) {
        // Another user may have created it a moment ago.
        try {
            // The cause of the failed insert is not examined: what counts is whether the row is
            // there now.
            return db::fetch<suite::Bdg>(ctx.db(), {ctx.glo.ciausr, ctx.glo.bodega}).has_value();
        } catch (const db::Error&) {
            return false;
        }
    }
}

// Keeps the order and number of rows, so a position chosen in the tree indexes `rows` directly.
// The sign of the level goes along, which is how closed folders reach the display.
std::vector<ui::TreeRow> treeRowsOf(const std::vector<MenuRow>& rows) {
    std::vector<ui::TreeRow> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(ui::TreeRow{r.texto, r.level});
    return out;
}

std::vector<ui::ListRow> captionsOf(const std::vector<MenuRow>& rows) {
    std::vector<ui::ListRow> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(ui::ListRow{{r.texto}});
    return out;
}

void notifyHostFrame(int code, int parameter) {
    std::function<void(int, int)> frame;
    {
        // Copied under the lock and called after it is released, so the callback may itself call
        // setHostFrame or postToTree without blocking on the same mutex.
        std::lock_guard lock{gFrameMutex};
        frame = gFrame;
    }
    if (frame) frame(code, parameter);
}

}  // namespace

// Replaces the earlier callback; an empty function turns the notices off.
void setHostFrame(std::function<void(int, int)> notify) {
    std::lock_guard lock{gFrameMutex};
    gFrame = std::move(notify);
}

// The lock is held through the post so that TreeApp cannot withdraw the address between the test
// and its use. With no tree open the event is dropped.
void postToTree(int event) {
    std::lock_guard lock{gFrameMutex};
    if (gTree.option) ui::postUserEvent(*gTree.option, gTree.window, event);
}

void TreeApp(Context& ctx) {
    // Copied before the calls below get the context; once the window is open it decides which row
    // is selected.
    std::string savedProcess = std::string{values::cutToCharacters(ctx.brf.proceso, 25)};
    SecuredWindow window{ctx,
                         "Qvdtm:TreeApp",
                         "Dotación de Empleados",
                         {"?loc:find", "?Button7", "?Button8", "?Button3", "?Button4"}};
    if (!window) return;

    std::string handling =
        qvlq::leervsv(ctx, "Qvdt:MnjInv", 0, "Indica si maneja la tabla de articulos", "Alfanumerica", "N");
    if (!setUpInventory(ctx, handling)) {
        ui::message(ctx.option(), "No se pudo Crear Bodega Ppal", "Error", ui::Icon::Question);
        ui::halt();
        return;
    }

    // Element 240 counted from one. It is a reference, so the mode read below is also stored in
    // the globals.
    char& mode = ctx.glo.boton[239];
    if (mode == ' ') {
        // Asked only while the mode is blank, under a setting name of the user's own: for user ANA
        // it is "ManejoDotacionANA".
        std::string perUser = qvlq::leervsv(
            ctx, "ManejoDotacion" + std::string{values::clip(ctx.glo.usuario)}, 0,
            "Manejo de Dotacion por Usuario A-Ambos D-Dotacion P-Proteccion", "Alfanumerica", "A");
        mode = perUser.empty() ? ' ' : perUser[0];
    }
    if (mode == 'P') window.setTitle("Elementos de Protección Personal");

    MenuSettings settings;
    settings.mode = mode;
    settings.inventory = handling;
    settings.structureHidden = ctx.glo.boton[14] == 'S';
    settings.filtered = brf55::leerspr(ctx, ctx.brf.aplicacion, "Qvdtm:TreeApp") == "1";
    auto granted = [&](const std::string& key) {
        return brf55::o_verifi(ctx, ctx.brf.usuario, ctx.brf.aplicacion, key);
    };
    std::vector<MenuRow> rows = buildMenu(settings, granted);
    // Read once, so a later change of the flag has no effect on this window.
    std::string hideFlag = ctx.brf.ocultaarbol;

    std::vector<ui::TreeRow> tree = treeRowsOf(rows);
    std::vector<ui::ListRow> flat = captionsOf(rows);
    int current = rows.empty() ? -1 : 0;
    int flatCurrent = -1;
    int tab = 0;
    std::uint8_t exact = 0;
    std::string find;
    int startedThread = 0;
    std::int32_t rememberedCounter = 0;

    auto redraw = [&] { tree = treeRowsOf(rows); };
    // Also copies the caption into the search entry, so after a successful search the typed text
    // gives way to the full caption found. An index of -1 clears the choice but keeps the text.
    auto selectRow = [&](int index) {
        current = index;
        if (index >= 0) find = std::string{values::clip(rows[static_cast<std::size_t>(index)].texto)};
    };
    auto dispatch = [&] {
        if (current < 0 || current >= static_cast<int>(rows.size())) return;
        Dispatcher dispatcher{ctx, rows};
        startedThread = dispatcher.dispatch(static_cast<std::size_t>(current));
        // Zero means there is no started thread to make way for, so the tree stays visible
        // whatever the flag says.
        if (startedThread != 0 && values::clip(hideFlag) == "1") {
            window.setVisible(false);
            notifyHostFrame(kTreeHidden, startedThread);
        }
        selectRow(current);
    };
    auto search = [&] {
        int found = findRow(rows, current, find, exact != 0);
        if (found >= 0) {
            // Bring the row into view: the rows it hangs from open.
            for (int i = found - 1, depth = std::abs(rows[static_cast<std::size_t>(found)].level); i >= 0;
                 --i) {
                int level = std::abs(rows[static_cast<std::size_t>(i)].level);
                // Walking upwards, only a row shallower than the last one opened is an ancestor.
                // For a match at level 3, a row at -2 opens to 2; another at -2 further up stays
                // closed, and the next at -1 opens to 1.
                if (level < depth) {
                    rows[static_cast<std::size_t>(i)].level = level;
                    depth = level;
                }
            }
            redraw();
            selectRow(found);
            return;
        }
        ui::Message ask{
            "'" + std::string{values::clip(find)} + "' not found.\r\n\r\nContinue search from beginning?",
            "Search results", ui::Icon::Exclamation, ui::Answer::Yes | ui::Answer::No, ui::Answer::Yes};
        if (ui::message(ctx.option(), ask) == ui::Answer::Yes) {
            current = 0;
            // The search is started again through the entry's event instead of a call to itself.
            window.post("?LOC:FIND");
        }
    };

    window.onUserEvent(kShowTree, [&] { window.setVisible(true); });
    // The counter is the host's: it moves in the process's values, not in this option's copy.
    window.onUserEvent(kUserEvent, [&] {
        // Hides the row index of the same name; here it is the copy that the snapshot fills.
        Glo current;
        suite::Brf brf;
        Process::instance().snapshot(current, brf);
        // Only a counter that has moved since the last such event shows the window. The remembered
        // value starts at 0, so a first event with counter 0 does nothing.
        if (current.cambios != rememberedCounter) {
            window.setVisible(true);
            rememberedCounter = current.cambios;
        }
    });

    auto afterOpen = [&] {
        {
            // The address is published before the host hears that the tree is open, so that it can
            // post events at once. The inner block releases the mutex, which notifyHostFrame takes
            // again.
            std::lock_guard lock{gFrameMutex};
            gTree = TreeAddress{&ctx.option(), window.id()};
        }
        notifyHostFrame(kTreeOpened, 0);
        std::string saved = values::upper(values::clip(savedProcess));
        if (!saved.empty()) {
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].procedimiento == saved) {
                    // Everything is opened first, since the saved row may lie in a closed folder.
                    expandAll(rows);
                    redraw();
                    selectRow(static_cast<int>(i));
                    break;
                }
        }
    };

    window.run(
        ui::Column{
            // The chosen row: white on the suite's orange (red 251, green 170, blue 47).
            ui::Tree{"?LIST1", "Nombre del Procedimiento", tree, current, 24}
                .withSelectionColours(0xFFFFFF, 0xFBAA2F)
                .onSelected([&] { selectRow(current); })
                .onActivated(dispatch),
            ui::Sheet{"?Sheet1", tab,
                      {ui::Tab{"Buscar",
                               {ui::Row{ui::Check{"?LOC:EXACT", "Exactamente", exact}.withTip("Buscar Exactamente"),
                                        ui::Entry{"?LOC:FIND", "", find, "@s100"}.withTip("Buscar").onAccepted(search)},
                                ui::List{"?LIST2", {{"Procedimiento", 40}}, flat, flatCurrent, 6}.onActivated([&] {
                                    if (flatCurrent < 0) return;
                                    expandAll(rows);
                                    redraw();
                                    selectRow(flatCurrent);
                                    // With the exact box ticked, activating an entry also starts
                                    // its procedure; otherwise it only selects the row in the
                                    // tree.
                                    if (exact) dispatch();
                                })}}}},
            ui::Buttons{ui::Button{"?BUTTON7", "&Expandir Todo",
                                   [&] {
                                       expandAll(rows);
                                       redraw();
                                       selectRow(0);  // the search entry shows the row made current
                                   }},
                        ui::Button{"?BUTTON8", "Contraer Todo",
                                   [&] {
                                       // As when the tree opened: every folder closed, the first row shown.
                                       collapse(rows);
                                       redraw();
                                       selectRow(0);
                                   }},
                        ui::Button{"?BUTTON3", "▲",
                                   [&] {
                                       window.setVisible(false);
                                       // Reports the thread started last from this window, or 0
                                       // when there has been none.
                                       notifyHostFrame(kTreeHidden, startedThread);
                                   }}
                            .withTip("Ocultar el menú"),
                        ui::Button{"?BUTTON4", "&Definidos Por Usuario",
                                   [&] { Dispatcher{ctx, rows}.startByName("QVCSG:BRWBAT", "Definidos Por Usuario"); }},
                        ui::Close{"&Salir", "?Close"}},
        },
        afterOpen);
    {
        // Withdraws the address before the window and its option go away; from here on postToTree
        // does nothing.
        std::lock_guard lock{gFrameMutex};
        gTree = TreeAddress{};
    }
}

}  // namespace qvdt::shell
