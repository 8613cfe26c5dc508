/*
 * Prints the answers an element has under chosen policies, and runs the window in which they are
 * chosen. The window keeps its own marked list; processing copies the chosen codes into
 * ctx.glo.qtx and a condition on the element into ctx.glo.filtrado, then calls the report
 * directly. The report also reads ctx.glo.clase_dota_d, so the three must be set, for the same
 * element, before it runs. For each code it reads the policy and its questions, then matches the
 * element's answers to those questions by number.
 */
#include "assignments/reports/technical_sheet.hpp"

#include <algorithm>
#include <charconv>
#include <map>

#include "assignments/reports/element_options.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "common/security.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/picture.hpp"
#include "runtime/values/text.hpp"
#include "suite/tables/endowment.hpp"

namespace qvdt {

using db::Sql;
using namespace report;

namespace {

// A number as the shortest plain digits that give it back: "3", "12.5", "-0.25".
std::string plainNumber(double value) {
    // to_chars ignores the locale, so the decimal sign is a point everywhere. The shortest form of
    // a double takes at most 24 characters, so the blank result is only a guard.
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return error == std::errc{} ? std::string{digits, end} : std::string{};
}

const ReportProfile& sheetProfile() {
    static const ReportProfile profile{
        .key = "Qvdt:RptFichaCDT",
        .title = "Ficha Técnica",
        .geometry = "#REPORT,AT(302,1417,8188,9073),PAPER(PAPER:LETTER)#DETAIL,AT(,,,260)",
        .progressTitle = "Progreso ...",
    };
    return profile;
}

// RptFichaCdt prints these bands by name and fills the Value fields by name, so a name changed
// here must change there too. The area repeats the numbers in the profile's geometry string.
Layout sheetLayout() {
    Layout layout;
    layout.paper = Paper::letter();
    layout.area = {302, 1417, 8188, 9073};
    const Font captions{"Arial", 8, true};
    layout.pageHeader =
        commonHeader(
            "Ficha Técnica", "Ref.  Qvdt:RptFichaCDT", 1080,
            {Text{"Informe de Elementos", 900, 660}.withWidth(5300).center().withFont(captions),
             Rule{0, 850, 8188}, Text{"Elemento", 0, 880}.withFont(captions),
             Value{"CDT:CLASE_DOTA", 900, 880, "@s12"}, Text{"Descripción", 2200, 880}.withFont(captions),
             Value{"CDT:DESCRIPCION", 3200, 880, "@s60"}.withWidth(4988), Rule{0, 1060, 8188}})
            .at(302, 250);
    layout.details = {
        Band{"politica", 300, {Value{"CDTP:DESCRIPCION", 0, 60, "@s225"}.withWidth(8188).wrap().bold()}},
        Band{"respuesta",
             260,
             {Value{"LOC:PLXNOMBRE", 250, 30, "@s40"}.withWidth(3200),
              Value{"LOC:VALOR", 3550, 30, "@s255"}.withWidth(4638).wrap()}},
        Band{"memo", 220, {Value{"LOC:PREGUNTA", 3550, 10, "@s255"}.withWidth(4638).wrap()}},
    };
    return layout;
}

// The lines of a memo as it was written, one band each; a line too long for its room wraps.
std::vector<std::string> memoLines(std::string_view memo) {
    // A final line break adds no line: "a\r\nb\r\n" gives "a" and "b". An empty memo still gives
    // one blank line, so its answer prints one memo band.
    std::vector<std::string> lines;
    std::string current;
    for (char c : memo) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() || lines.empty()) lines.push_back(std::move(current));
    return lines;
}

}  // namespace

// Blank and nullopt are different results: RptFichaCdt prints the question with an empty value for
// the first and drops the answer for the second.
std::optional<std::string> answerShown(std::string_view type, const suite::Cdtx& answer) {
    std::string kind = values::upper(values::clip(type));
    if (kind == "STRING") return std::string{values::clip(answer.texto)};
    if (kind == "LONG" || kind == "REAL") return plainNumber(answer.valor);
    if (kind == "FECHA") {
        if (answer.fecha.isNull()) return std::string{};
        std::string date = values::format(values::Picture{"@d6."}, answer.fecha);
        // Strips the picture's leading blanks. If the text is all blanks the search gives npos,
        // which min brings down to the size, and the result is empty.
        date.erase(0, std::min(date.find_first_not_of(' '), date.size()));
        return date;
    }
    if (kind == "MEMO") return std::string{};
    return std::nullopt;
}

// The policies and answers are read for clase_dota_d, not for the row of the outer loop, so
// filtrado has to select that same element. An empty filtrado puts no condition on the elements.
void RptFichaCdt(Context& ctx) {
    ReportShell shell{ctx, sheetProfile()};
    if (!shell) return;
    Sql where;
    if (!ctx.glo.filtrado.empty()) where << " WHERE " << ctx.glo.filtrado;
    const std::string element{values::clip(ctx.glo.clase_dota_d)};
    // A step for the element, then one for each policy, so that "Cancelar" stops between policies.
    Run& run = shell.start(sheetLayout(), static_cast<long>(ctx.glo.qtx.size()) + 1);
    shell.forEach<suite::Cdt>(Sql{where} << " ORDER BY CLASE_DOTA", [&](const suite::Cdt& cdt) {
        run.set("CDT:CLASE_DOTA", cdt.clase_dota).set("CDT:DESCRIPCION", cdt.descripcion);
        for (const std::string& entry : ctx.glo.qtx) {
            // The step is taken before a code can be skipped, so blank and missing policies still
            // count towards the total given to start. Stopping leaves only this loop, and
            // shell.finish is still reached.
            if (!shell.next()) break;
            std::string code{values::cutToCharacters(values::clip(entry), 8)};
            if (code.empty()) continue;
            // Each failed read is told with its table; going on, what it did not read is missing,
            // and a missing policy, question or answer is left out as the sheet leaves it out.
            auto policy = readOrStop(ctx, StopForm::Full, "CDTP", false, [&] {
                return db::fetch<suite::Cdtp>(ctx.db(), {element, code});
            });
            if (!policy) continue;
            run.set("CDTP:DESCRIPCION", policy->descripcion);
            shell.print("politica");
            // One read of the policy's questions serves all its answers, which then find theirs by
            // number. If a number comes twice, emplace keeps the first row.
            std::map<int, suite::Plx> questions;
            for (auto& q : readOrStop(ctx, StopForm::Full, "PLX", false, [&] {
                     return db::select<suite::Plx>(ctx.db(), Sql{" WHERE POLITICA = "} << code);
                 }))
                questions.emplace(q.pregunta, std::move(q));
            readOrStop(ctx, StopForm::Full, "CDTX", false, [&] {
                db::forEach<suite::Cdtx>(
                    ctx.db(),
                    Sql{" WHERE CLASE_DOTA = "} << element << " AND POLITICA = " << code
                                                << " ORDER BY PREGUNTA",
                    [&](const suite::Cdtx& answer) {
                        auto question = questions.find(answer.pregunta);
                        // An answer without a question in the policy's catalogue is left off both
                        // the page and the text file, as is one whose type answerShown refuses.
                        if (question == questions.end()) return;
                        auto value = answerShown(question->second.tipo, answer);
                        if (!value) return;
                        std::string name{values::cutToCharacters(question->second.nombre, 40)};
                        run.set("LOC:PLXNOMBRE", name).set("LOC:VALOR", *value);
                        shell.print("respuesta");
                        bool memo = values::upper(values::clip(question->second.tipo)) == "MEMO";
                        if (memo)
                            for (const std::string& line : memoLines(answer.memos)) {
                                run.set("LOC:PREGUNTA", line);
                                shell.print("memo");
                            }
                        // Written once per answer, however many memo bands were printed. The memo
                        // goes in whole as the last field, and that field is empty for other
                        // types.
                        shell.textLine(TextLine{}
                                           .text(policy->descripcion)
                                           .text(*value)
                                           .text(name)
                                           .text({})
                                           .text(memo ? answer.memos : std::string{}));
                    });
            });
        }
    });
    shell.finish();
}

void WndFichaCdt(Context& ctx) {
    SecuredWindow window{ctx,
                         "Qvdt:WndFichaCDT",
                         "Impresión de Ficha Técnica",
                         {"?GLO:CLASE_DOTA_D", "?GLO:CLASE_DOTA_D:buscar", "?DesMarcar", "?Invertir",
                          "?Procesar", "?Todos", "?Close"}};
    if (!window) return;
    // A reference, so the entry, the lookup and RptFichaCdt all work on the one global.
    std::string& element = ctx.glo.clase_dota_d;
    std::string description;
    struct Policy {
        bool marked = false;
        std::string text;
        std::string code;
    };
    // policies holds the marks and codes; rows is its display copy, rebuilt by show after each
    // change in the same order, so current indexes both.
    std::vector<Policy> policies;
    std::vector<ui::ListRow> rows;
    int current = 0;
    auto show = [&] {
        rows.clear();
        for (const auto& p : policies) rows.push_back({{p.marked ? "1" : "0", p.text, p.code}});
    };
    auto describe = [&] {
        auto found = readOrStop(ctx, StopForm::Full, "CDT", false, [&] {
            return db::fetch<suite::Cdt>(ctx.db(), {std::string{values::clip(element)}});
        });
        description = found ? found->descripcion : std::string{};
    };
    // The policies of the element, by their text, none marked. A failed statement is told with
    // the table, and the list stays empty.
    auto load = [&] {
        ctx.glo.qtx.clear();
        policies.clear();
        for (auto& p : readOrStop(ctx, StopForm::Full, "CDTP", false, [&] {
                 return db::select<suite::Cdtp>(
                     ctx.db(), Sql{" WHERE CLASE_DOTA = "}
                                   << std::string{values::clip(element)} << " ORDER BY "
                                   << ctx.db().dialect().readingOrder(Sql{"DESCRIPCION"}) << ", POLITICA");
             }))
            policies.push_back({false, p.descripcion, p.politica});
        // The old position could lie past the end of a shorter list.
        current = 0;
        describe();
        show();
    };
    auto typed = [&] {
        if (!values::clip(element).empty() &&
            !db::fetch<suite::Cdt>(ctx.db(), {std::string{values::clip(element)}})) {
            // The lookup gets a copy, so when it returns false the code stays as typed and the
            // focus goes back to it.
            std::string chosen = element;
            if (!lookUpElement(ctx, window.lookupRequest(), chosen)) {
                window.focus("?GLO:CLASE_DOTA_D");
                return;
            }
            element = chosen;
        }
        load();
    };
    // Reloads whether or not an element was chosen, so the marks are lost either way.
    auto lookup = [&] {
        lookUpElement(ctx, window.lookupRequest(), element);
        load();
    };
    // A click on a row flips its mark; Enter does the same from the keyboard.
    auto toggle = [&] {
        // Keeps the index inside the list; with no policies, current is 0 and nothing is flipped.
        if (current >= 0 && current < static_cast<int>(policies.size())) {
            policies[static_cast<std::size_t>(current)].marked =
                !policies[static_cast<std::size_t>(current)].marked;
            show();
        }
    };
    auto mark = [&](auto how) {
        for (auto& p : policies) p.marked = how(p.marked);
        show();
    };
    auto process = [&](bool all) {
        // Emptied first, so a return with a message leaves no earlier choice behind for the
        // report.
        ctx.glo.qtx.clear();
        ctx.glo.filtrado = Sql{};
        if (values::clip(element).empty()) {
            ui::message(ctx.option(), "Rangos No Indicados", "Revise");
            return;
        }
        // With three policies and only the second marked, process(false) passes one code and
        // process(true) all three.
        for (const auto& p : policies)
            if (all || p.marked) ctx.glo.qtx.push_back(p.code);
        if (ctx.glo.qtx.empty()) {
            ui::message(ctx.option(), "Informacion No Indicada", "Revise");
            return;
        }
        ctx.glo.filtrado = Sql{"CLASE_DOTA = "} << std::string{values::clip(element)};
        RptFichaCdt(ctx);
    };
    // Runs before the window opens, so an element still in the global from earlier shows with its
    // policies at once.
    load();
    int tab = 0;
    window.run(ui::Column{
        ui::Form{
            ui::Entry{"?GLO:CLASE_DOTA_D", "&Elemento:", element, "@s12"}.onAccepted(typed).onLookup(lookup)},
        ui::Label{"?CDT:DESCRIPCION", "", description, "@s60"},
        ui::Sheet{
            "?Sheet1",
            tab,
            {ui::Tab{"Plantillas",
                     {ui::List{"?List",
                               {{"Procesar", 8, ui::Align::Center}, {"Informacion", 80}, {"Politica", 12}},
                               rows,
                               current,
                               10}
                          .onClicked(toggle)
                          .onActivated(toggle)}}}},
        ui::Buttons{ui::Button{"?DesMarcar", "&DesMarcar", [&] { mark([](bool) { return false; }); }},
                    ui::Button{"?Invertir", "&Invertir", [&] { mark([](bool on) { return !on; }); }},
                    ui::Button{"?Procesar", "&Procesar Marcados", [&] { process(false); }},
                    ui::Button{"?Todos", "&Todos", [&] { process(true); }}, ui::Close{"&Salir", "?Close"}},
    });
    // Only the codes are dropped; the element and filtrado keep their last values.
    ctx.glo.qtx.clear();
}

}  // namespace qvdt
