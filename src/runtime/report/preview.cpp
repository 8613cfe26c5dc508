/*
 * Shows a document in a window with buttons, a page number entry, a zoom list and the page area.
 * The controls work on three local variables of preview(): the page from 0, the number typed from
 * 1, and the zoom. Every turn of the page, from a button, the entry or the page area, ends in
 * showPage(), which brings the page into range and the controls up to date. DocumentPages hands
 * the page area its sizes and drawings. The zoom is written to the INI file after the window
 * closes.
 */
#include "runtime/report/preview.hpp"

#include <QPainter>
#include <QRectF>
#include <QSettings>
#include <algorithm>

#include "runtime/report/draw.hpp"
#include "runtime/report/printer.hpp"
#include "runtime/ui/application.hpp"
#include "runtime/ui/window.hpp"

namespace report {
namespace {

// The pages are read back one at a time as they come on screen; the last one read is kept, since
// the window paints a page in several pieces as it scrolls.
class DocumentPages final : public ui::PageSource {
  public:
    // Shares ownership, so the document lives as long as the page area may ask for pages.
    explicit DocumentPages(std::shared_ptr<const Document> document) : document_{std::move(document)} {}
    int pageCount() const override { return static_cast<int>(document_->pages.size()); }
    // Sizes come from the sheet list, so laying out a long report reads no page back.
    int pageWidth(int page) const override { return sheet(page).width; }
    int pageHeight(int page) const override { return sheet(page).height; }
    void paint(QPainter& painter, int page, const QRectF& exposed) const override {
        // held_ changes only after the page was read: if at() throws, shown_ and held_ still
        // belong together and the next paint tries again.
        if (page != held_) {
            shown_ = document_->pages.at(static_cast<std::size_t>(page));
            held_ = page;
        }
        drawPage(painter, shown_, exposed);
    }

  private:
    const Sheet& sheet(int page) const { return document_->pages.sheet(static_cast<std::size_t>(page)); }
    std::shared_ptr<const Document> document_;
    // Mutable because paint() is const. Nothing locks these two, so paint() must not run on two
    // threads at once.
    mutable Page shown_;
    // -1 is no page's index, so the first paint always reads.
    mutable int held_ = -1;
};

QString settingsGroup(const std::string& key) {
    return QStringLiteral("Vista previa/") + QString::fromStdString(key.empty() ? "Informe" : key);
}

std::string savedZoom(const std::string& key) {
    std::string fallback = ui::Pages::kFitWidth;
    // With no INI file set, the preview opens fitted to the width.
    if (ui::Application::iniFile().empty()) return fallback;
    QSettings ini{QString::fromStdString(ui::Application::iniFile()), QSettings::IniFormat};
    return ini.value(settingsGroup(key) + QStringLiteral("/Zoom"), QString::fromStdString(fallback))
        .toString()
        .toStdString();
}

void saveZoom(const std::string& key, const std::string& zoom) {
    // With no INI file there is nowhere to keep the zoom, and nothing is written.
    if (ui::Application::iniFile().empty()) return;
    QSettings ini{QString::fromStdString(ui::Application::iniFile()), QSettings::IniFormat};
    ini.setValue(settingsGroup(key) + QStringLiteral("/Zoom"), QString::fromStdString(zoom));
}

}  // namespace

void preview(ui::Option& option, std::shared_ptr<const Document> document, const PreviewOptions& options) {
    using namespace ui;
    const int count = static_cast<int>(document->pages.size());
    // The caller's title wins, then the document's, then a general one.
    std::string title = !options.title.empty()     ? options.title
                        : !document->title.empty() ? document->title
                                                   : "Vista previa";
    // ui::Pages is written out in full because plain Pages means report::Pages in this namespace.
    std::vector<std::string> zooms = {ui::Pages::kFitWidth,
                                      ui::Pages::kFitPage,
                                      "50 %",
                                      "75 %",
                                      "100 %",
                                      "125 %",
                                      "150 %",
                                      "200 %",
                                      "300 %"};
    int page = 0;
    // An empty report shows 0, as in "0 de 0".
    int typed = count > 0 ? 1 : 0;  // the page number shown, from 1
    std::string zoom = savedZoom(options.settingsKey);
    // The INI file may hold a zoom that is not in the list, say "110 %"; it is added so that the
    // list can show it as a choice.
    if (std::find(zooms.begin(), zooms.end(), zoom) == zooms.end()) zooms.push_back(zoom);

    Window window{option, title,
                  "Vista previa:" + (options.settingsKey.empty() ? title : options.settingsKey)};
    window.openMaximised(options.maximised);
    // The one place that corrects the page, so callers may ask for any number. With 3 pages,
    // typing 9 asks for index 8, which becomes 2, and the entry then shows 3. The inner max keeps
    // the upper limit at 0 for an empty report, since clamp needs limits in order.
    auto showPage = [&] {
        page = std::clamp(page, 0, std::max(0, count - 1));
        typed = count > 0 ? page + 1 : 0;
        window.enable("?Primera", page > 0);
        window.enable("?Anterior", page > 0);
        window.enable("?Siguiente", page + 1 < count);
        window.enable("?Ultima", page + 1 < count);
        window.enable("?Pagina", count > 1);
        window.enable("?Imprimir", count > 0);
    };
    // Takes an index from 0 and leaves the range to showPage(). Like the other lambdas it refers
    // to local variables, which holds because run() returns only when the window has closed.
    auto turn = [&](int to) {
        page = to;
        showPage();
    };

    Row tools{
        Button{"?Primera", "&Primera", [&] { turn(0); }}.withTip("Primera página"),
        Button{"?Anterior", "&Anterior", [&] { turn(page - 1); }}.withTip("Página anterior"),
        Entry{"?Pagina", "Pá&gina:", typed, "@n5"}.withWidth(5).onAccepted([&] { turn(typed - 1); }),
        Label{"de " + std::to_string(count)},
        Button{"?Siguiente", "&Siguiente", [&] { turn(page + 1); }}.withTip("Página siguiente"),
        Button{"?Ultima", "Ú&ltima", [&] { turn(count - 1); }}.withTip("Última página"),
        Drop{"?Zoom", "&Zoom:", zoom, zooms},
        Stretch{},
        Button{"?Imprimir", "&Imprimir", [&] { printDocument(option, document); }},
    };
    // Added after the fixed buttons and before "Cerrar", which so stays last in the row.
    if (options.exportRows)
        tools.children.push_back(
            Button{"?Exportacion", "&Exportacion", [&] { options.exportRows(); }}.withTip(
                "Exportar las filas del informe"));
    tools.children.push_back(Close{"&Cerrar"});

    auto source = std::make_shared<DocumentPages>(document);
    // Sets the buttons for the first page, before anything has been turned.
    window.onOpened(showPage);
    if (options.help) window.onKey(KeyCode::AltF11, options.help);
    // onTurned covers the pages turned in the page area itself, which do not pass through turn().
    window.run(Column{tools, ui::Pages{"?Paginas", source, page, zoom}.onTurned(showPage)});
    saveZoom(options.settingsKey.empty() ? title : options.settingsKey, zoom);
}

}  // namespace report
