// The help of the procedures (O_TRAERTF) and the date picker (O_CALENDAR).

#include <algorithm>
#include <string_view>

#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/guide.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/keys.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {
namespace {

// The user guide as the help shows it: plain lines, headings without their marks.
std::string shownGuide() {
    std::string out;
    const std::string guide = ui::guide();
    std::string_view text = guide;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.starts_with('#')) {
            line.remove_prefix(std::min(line.find_first_not_of('#'), line.size()));
            if (line.starts_with(' ')) line.remove_prefix(1);
        }
        out.append(line).append("\n");
    }
    return out;
}

}  // namespace

void o_traertf(suite::Context& ctx, std::string_view helpKey, std::string_view application,
               std::string_view module, std::string_view procedure) {
    const std::string app{values::clip(application)};
    const std::string mod{values::clip(module)};
    const std::string key{values::clip(helpKey)};
    const std::string kNoHelp = "No hay ayuda registrada para este procedimiento.";
    auto help = db::fetch<suite::Ayd>(ctx.db(), {app, mod, key});
    bool hasText = help && !values::clip(help->texto).empty();
    // Who may define a procedure's security may also write its help.
    bool editor = suite::services::holdsRight(ctx, ctx.brf.usuario, application, "BRF045");

    std::string title = help && !values::clip(help->titulo).empty() ? std::string{values::clip(help->titulo)}
                                                                    : std::string{values::clip(procedure)};
    std::string text = hasText ? help->texto : editor ? std::string{} : kNoHelp;
    std::string notice = hasText ? std::string{} : kNoHelp;

    // The procedure's own help, and beside it the user guide: where the procedure has none to
    // show, the window opens on the guide.
    std::string guide = shownGuide();
    int tab = hasText || editor || guide.empty() ? 0 : 1;
    ui::Window window{ctx.option(), "Ayuda - " + title, "Brf55:Ayuda"};
    ui::Label shownNotice{"?Aviso", "", notice, "@s60"};
    shownNotice.hidden = !editor || hasText;
    ui::Memo memo{"?AYD:TEXTO", "", text, 16};
    memo.isReadOnly(!editor);
    memo.width = 70;
    ui::Memo guideMemo{"?Guia", "", guide, 16};
    guideMemo.isReadOnly();
    guideMemo.width = 70;
    ui::Button save{"?Guardar", "&Guardar", [&] {
                        db::Transaction tx{ctx.db()};
                        // Read again inside the transaction: another user may have written it meanwhile.
                        auto row = db::fetch<suite::Ayd>(ctx.db(), {app, mod, key});
                        if (row) {
                            row->texto = text;
                            db::update(ctx.db(), *row);
                        } else {
                            suite::Ayd added{app, mod, key, std::string{values::clip(procedure)}, text};
                            db::insert(ctx.db(), added);
                        }
                        tx.commit();
                        window.close();
                    }};
    save.hidden = !editor;
    window.run(ui::Column{
        ui::Sheet{"?Hojas",
                  tab,
                  {ui::Tab{"Procedimiento", {shownNotice, memo}}, ui::Tab{"Guía del usuario", {guideMemo}}}},
        ui::Buttons{save, ui::Close{"&Cerrar"}}});
}

values::Date o_calendar(suite::Context& ctx, values::Date start) {
    return ui::calendar(ctx.option(), start).value_or(start);
}

}  // namespace brf55
