// The output device dialog of the reports (O_GETDEV) and the numbering of their pages
// (CONTEOPAGINAS).

#include <filesystem>
#include <system_error>

#include "runtime/db/records.hpp"
#include "runtime/report/printer.hpp"
#include "runtime/report/wmf_pages.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/tables/system.hpp"

namespace brf55 {
namespace {

constexpr const char* kTitle = "Salida del Informe";

// The destinations as the dialog shows them and as BRF:DESTINO stores them.
const std::vector<std::string> kShown = {"&Vista previa",     "&Impresora", "&Disco (PDF)",
                                         "A&rchivo de texto", "&MetaFile",  "&Email"};
const std::vector<std::string> kStored = {"", "Impresora", "Disco", "Archivo", "MetaFile", "Email"};

// A destination as the reports read it: "Disco" only as written, the others in any case; anything
// else is the preview.
std::string canonical(std::string_view destino) {
    std::string_view d = values::clip(destino);
    if (d == "Disco") return "Disco";
    for (const char* name : {"Impresora", "Archivo", "MetaFile", "Email"})
        if (values::equalsNoCase(d, name)) return name;
    return "";
}

bool writesFiles(const std::string& destino) {
    return destino == "Disco" || destino == "Archivo" || destino == "MetaFile" || destino == "Email";
}

// Where the files of a report go until the user names a place: the current folder, under the
// procedure's name.
std::string defaultBase(std::string_view procedure) {
    std::string name{values::clip(procedure)};
    for (char& c : name)
        if (c == ':') c = '_';
    if (name.empty()) name = "Informe";
    std::error_code error;
    return (std::filesystem::current_path(error) / name).string();
}

std::string logoSetting(suite::Context& ctx) {
    auto row = db::fetch<suite::Vsv>(ctx.db(), {std::string{"Rpt:Logo"}});
    return row ? std::string{values::clip(row->valor)} : std::string{};
}

}  // namespace

std::optional<report::Font> chosenFont(std::string_view fuente) {
    std::string_view text = values::clip(fuente);
    auto comma = text.rfind(',');
    if (comma == std::string_view::npos || comma == 0) return std::nullopt;
    std::string family{values::clip(text.substr(0, comma))};
    int points = std::atoi(std::string{text.substr(comma + 1)}.c_str());
    if (family.empty() || points < 4 || points > 72) return std::nullopt;
    return report::Font{family, points};
}

void conteopaginas(report::Page& page, int total, int number) {
    report::numberPage(page, number, total);
}

void o_getdev(suite::Context& ctx) {
    std::string destino = canonical(ctx.brf.destino);
    std::string tmpfile{values::clip(ctx.brf.tmpfile)};
    if (tmpfile.empty()) tmpfile = defaultBase(ctx.brf.proceso);
    std::vector<std::string> printers = report::printerNames();
    std::string genprint{values::clip(ctx.brf.genprint)};
    if (std::find(printers.begin(), printers.end(), genprint) == printers.end())
        genprint = printers.empty() ? std::string{} : printers.front();
    int copies = std::clamp(static_cast<int>(ctx.brf.ncopias), 1, 99);
    std::uint8_t landscape = ctx.brf.landscape ? 1 : 0;
    std::string family;
    int points = 8;
    if (auto font = chosenFont(ctx.brf.fuente)) {
        family = font->family;
        points = font->points;
    }
    std::string logo{values::clip(ctx.brf.logo)};
    if (logo.empty()) logo = logoSetting(ctx);

    const std::vector<std::string> families = {"", "Arial", "Tahoma", "Courier New", "Times New Roman"};
    bool accepted = false;
    ui::Window window{ctx.option(), kTitle, "Brf55:O_GetDev"};
    // Only what the chosen destination uses can be changed.
    auto follow = [&] {
        window.enable("?BRF:GENPRINT", destino == "Impresora" && !printers.empty());
        window.enable("?BRF:NCOPIAS", destino == "Impresora");
        window.enable("?BRF:TMPFILE", writesFiles(destino));
        window.enable("?LOC:PUNTOS", !family.empty());
    };
    auto accept = [&] {
        if (destino == "Impresora" && printers.empty()) {
            ui::message(ctx.option(), ui::Message{"No hay ninguna impresora instalada en este equipo.|"
                                                  "Elija la vista previa u otro destino para el informe.",
                                                  kTitle, ui::Icon::Exclamation});
            return;
        }
        if (writesFiles(destino)) {
            std::string base{values::clip(tmpfile)};
            if (base.empty()) {
                ui::message(ctx.option(), ui::Message{"Indique el nombre de los archivos del informe.",
                                                      kTitle, ui::Icon::Question});
                window.focus("?BRF:TMPFILE");
                return;
            }
            std::filesystem::path folder = std::filesystem::path{base}.parent_path();
            std::error_code error;
            if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
                ui::message(ctx.option(),
                            ui::Message{"La carpeta " + folder.string() +
                                            " no existe.|Elija una carpeta para los archivos del informe.",
                                        kTitle, ui::Icon::Question});
                window.focus("?BRF:TMPFILE");
                return;
            }
        }
        accepted = true;
        window.close();
    };

    window.onOpened(follow);
    window.run(ui::Column{
        ui::Row{
            ui::Radio{"?BRF:DESTINO", "Destino", destino, kShown, kStored}.onAccepted(follow),
            ui::Column{
                ui::Form{
                    ui::Entry{"?BRF:TMPFILE", "&Nombre de archivo:", tmpfile, "@s255"}.withWidth(44).withTip(
                        "Carpeta y nombre, sin extensión, de los archivos del informe"),
                    ui::Drop{"?BRF:GENPRINT", "Im&presora:", genprint,
                             printers.empty() ? std::vector<std::string>{"(ninguna)"} : printers,
                             printers.empty() ? std::vector<std::string>{""} : printers},
                    ui::Spin{"?BRF:NCOPIAS", "C&opias:", copies, 1, 99},
                    ui::Drop{"?LOC:FUENTE",
                             "&Fuente:",
                             family,
                             {"La del informe", "Arial", "Tahoma", "Courier New", "Times New Roman"},
                             families}
                        .onAccepted(follow),
                    ui::Spin{"?LOC:PUNTOS", "&Tamaño:", points, 6, 16},
                    ui::Entry{"?BRF:LOGO", "&Logo:", logo, "@s255"}.withWidth(44).withTip(
                        "Imagen del logo de la compañía; sin ella se imprime el logo del sistema"),
                },
                ui::Check{"?BRF:LANDSCAPE", "&Horizontal", landscape},
                ui::Stretch{},
            },
        },
        ui::Buttons{ui::Button{"?Aceptar", "&Aceptar", accept}.asDefault(),
                    ui::Close{"&Cancelar", "?Cancel"}},
    });

    if (!accepted) {
        ctx.globalRequest = suite::ChangeRecord;  // the suite's sign of a cancelled choice
        return;
    }
    ctx.globalRequest = suite::NoRequest;
    ctx.brf.destino = destino;
    ctx.brf.tmpfile = values::clip(tmpfile);
    ctx.brf.genprint = genprint;
    ctx.brf.ncopias = copies;
    ctx.brf.landscape = landscape;
    ctx.brf.fuente = family.empty() ? std::string{} : family + "," + std::to_string(points);
    ctx.brf.logo = values::clip(logo);
}

}  // namespace brf55
