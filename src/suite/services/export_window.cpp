// The export window of a report's rows (BRF55:WINEXPEXCEL).

#include <algorithm>

#include "runtime/files/replacing_file.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"

namespace brf55 {
namespace {

constexpr const char* kTitle = "Exportar Informe";

std::string nameOf(report::ExportFormat format) {
    switch (format) {
        case report::ExportFormat::Html:
            return "HTML";
        case report::ExportFormat::Excel:
            return "EXCEL";
        case report::ExportFormat::Word:
            return "WORD";
        case report::ExportFormat::Ascii:
            return "ASCII";
        case report::ExportFormat::Xml:
            return "XML";
    }
    return "EXCEL";
}

// What each format is, for a clerk choosing among them.
std::string captionOf(report::ExportFormat format) {
    switch (format) {
        case report::ExportFormat::Html:
            return "&HTML (página web)";
        case report::ExportFormat::Excel:
            return "&EXCEL (hoja de cálculo)";
        case report::ExportFormat::Word:
            return "&WORD (documento RTF)";
        case report::ExportFormat::Ascii:
            return "A&SCII (texto en columnas)";
        case report::ExportFormat::Xml:
            return "XM&L";
    }
    return {};
}

// The column numbers that a list such as "1,2,3," names, in its order.
std::vector<int> listedColumns(std::string_view list) {
    std::vector<int> out;
    std::string number;
    for (char c : std::string{list} + ",") {
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (!number.empty()) {
            out.push_back(std::atoi(number.c_str()));
            number.clear();
        }
    }
    return out;
}

// The name with `extension` in place of the one it has.
std::string withExtension(std::string_view name, std::string_view extension) {
    std::filesystem::path path{std::string{values::clip(name)}};
    path.replace_extension(std::string{extension});
    return path.string();
}

}  // namespace

void winexpexcel(suite::Context& ctx, const std::vector<ExportColumnEntry>& columns,
                 const std::vector<std::vector<report::ExportCell>>& rows,
                 const std::vector<std::string>& options, std::string_view title, std::string_view fileBase) {
    std::vector<report::ExportFormat> formats =
        report::formatsListed(options.size() > 7 ? options[7] : std::string{"HTML|EXCEL|WORD|ASCII|XML|"});
    if (formats.empty()) formats = {report::ExportFormat::Excel};
    std::vector<std::string> shown, stored;
    for (auto f : formats) {
        shown.push_back(captionOf(f));
        stored.push_back(nameOf(f));
    }
    auto formatNamed = [&](const std::string& name) {
        for (auto f : formats)
            if (nameOf(f) == name) return f;
        return formats.front();
    };
    // A spreadsheet is what clerks export to most; it is offered first when it is listed.
    std::string chosen =
        std::find(formats.begin(), formats.end(), report::ExportFormat::Excel) != formats.end()
            ? "EXCEL"
            : stored.front();
    std::string file = withExtension(std::string{fileBase} + ".x", report::extensionOf(formatNamed(chosen)));

    // The columns that the options list, in its order; all of them when it lists none.
    report::ExportTable table;
    table.title = std::string{values::clip(title)};
    std::vector<std::size_t> picked;
    std::vector<int> listed = listedColumns(options.empty() ? std::string{} : options.front());
    for (int number : listed)
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].number == number) picked.push_back(i);
    if (picked.empty())
        for (std::size_t i = 0; i < columns.size(); ++i) picked.push_back(i);
    for (std::size_t i : picked)
        table.columns.push_back(report::ExportColumn::fromPicture(columns[i].heading, columns[i].picture));
    for (const auto& row : rows) {
        std::vector<report::ExportCell> cells;
        cells.reserve(picked.size());
        for (std::size_t i : picked) cells.push_back(i < row.size() ? row[i] : report::ExportCell{});
        table.rows.push_back(std::move(cells));
    }

    std::string count = std::to_string(rows.size()) + (rows.size() == 1 ? " fila" : " filas");
    ui::Window window{ctx.option(), kTitle, "Brf55:WinExpExcel"};
    auto exportRows = [&] {
        std::string target{values::clip(file)};
        if (target.empty()) {
            ui::message(ctx.option(),
                        ui::Message{"Indique el archivo de la exportación.", kTitle, ui::Icon::Question});
            window.focus("?LOC:ARCHIVO");
            return;
        }
        try {
            report::writeExport(table, formatNamed(chosen), target);
        } catch (const std::exception& e) {
            ui::message(ctx.option(), ui::Message{e.what(), kTitle, ui::Icon::Error});
            window.focus("?LOC:ARCHIVO");
            return;
        }
        ui::message(ctx.option(), ui::Message{"Se exportaron " + count + " al archivo " + target + ".",
                                              kTitle, ui::Icon::Information});
        window.close();
    };
    window.run(ui::Column{
        ui::Label{"?LOC:TITULO", "Informe:", table.title, "@s100"},
        ui::Label{"?LOC:FILAS", "Filas:", count, "@s20"},
        ui::Radio{"?LOC:FORMATO", "Formato", chosen, shown, stored}.onAccepted(
            [&] { file = withExtension(file, report::extensionOf(formatNamed(chosen))); }),
        ui::Form{ui::Entry{"?LOC:ARCHIVO", "&Archivo:", file, "@s255"}.withWidth(50)},
        ui::Buttons{ui::Button{"?Exportar", "E&xportar", exportRows}.asDefault(),
                    ui::Close{"&Cancelar", "?Cancel"}},
    });
}

}  // namespace brf55
