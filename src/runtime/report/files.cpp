#include "runtime/report/files.hpp"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "runtime/report/draw.hpp"

namespace report {
namespace {

QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where a file is written before it is renamed onto its target.
std::string besideTarget(const std::string& path) {
    return path + ".tmp";
}

void moveIntoPlace(const std::string& written, const std::string& path) {
    std::error_code error;
    std::filesystem::rename(written, path, error);
    if (error) {
        std::filesystem::remove(written, error);
        throw std::runtime_error{"No se pudo guardar el archivo " + path};
    }
}

QPageLayout layoutOf(const Page& page) {
    // The paper as it stands upright, turned when the page is landscape.
    double width = page.landscape ? page.height : page.width;
    double height = page.landscape ? page.width : page.height;
    QPageSize size{QSizeF(width / 1000.0, height / 1000.0), QPageSize::Inch, QString{},
                   QPageSize::ExactMatch};
    return QPageLayout{size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF{}};
}

}  // namespace

void writePdf(const Document& document, const std::string& path) {
    std::string temporary = besideTarget(path);
    {
        QPdfWriter writer{q(temporary)};
        constexpr int kDotsPerInch = 1200;
        writer.setResolution(kDotsPerInch);
        writer.setTitle(q(document.title));
        writer.setCreator(QStringLiteral("Dotación"));
        if (!document.pages.empty()) writer.setPageLayout(layoutOf(document.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error{"No se pudo crear el archivo " + path};
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            const Page& page = document.pages[i];
            if (i > 0) {
                writer.setPageLayout(layoutOf(page));
                writer.newPage();
            }
            painter.resetTransform();
            scaleToPage(painter, kDotsPerInch);
            drawPage(painter, page, QRectF{});
        }
        if (!painter.end()) throw std::runtime_error{"No se pudo escribir el archivo " + path};
    }
    moveIntoPlace(temporary, path);
}

void writePng(const Page& page, const std::string& path, int dotsPerInch) {
    QImage picture{static_cast<int>(page.width * dotsPerInch / 1000),
                   static_cast<int>(page.height * dotsPerInch / 1000), QImage::Format_RGB32};
    picture.setDotsPerMeterX(static_cast<int>(dotsPerInch / 0.0254));
    picture.setDotsPerMeterY(static_cast<int>(dotsPerInch / 0.0254));
    picture.fill(Qt::white);
    {
        QPainter painter{&picture};
        scaleToPage(painter, dotsPerInch);
        drawPage(painter, page, QRectF{});
    }
    std::string temporary = besideTarget(path);
    if (!picture.save(q(temporary), "PNG"))
        throw std::runtime_error{"No se pudo escribir el archivo " + path};
    moveIntoPlace(temporary, path);
}

}  // namespace report
