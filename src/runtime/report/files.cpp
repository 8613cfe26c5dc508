#include "runtime/report/files.hpp"

#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "runtime/files/replacing_file.hpp"
#include "runtime/report/draw.hpp"

namespace report {
namespace {

QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Hands what Qt writes to a file that replaces its target only when whole. Qt's writers do not
// check their writes, so the first failure is kept here and thrown once the writer is done.
class ReplacingDevice final : public QIODevice {
  public:
    explicit ReplacingDevice(const std::string& path) : file_{path} { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

    // Throws the first failure met while writing, if there was one.
    void check() const {
        if (failure_) throw *failure_;
    }
    // Puts the whole file in place; throws the failure met while writing or while doing so.
    void commit() {
        check();
        file_.commit();
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failure_) return -1;
        try {
            file_.write(std::string_view{data, static_cast<std::size_t>(size)});
            return size;
        } catch (const files::FileError& error) {
            failure_ = error;
            return -1;
        }
    }

  private:
    files::ReplacingFile file_;
    std::optional<files::FileError> failure_;
};

}  // namespace

void writePdf(const Document& document, const std::string& path) {
    ReplacingDevice file{path};
    {
        QPdfWriter writer{&file};
        constexpr int kDotsPerInch = 1200;
        writer.setResolution(kDotsPerInch);
        writer.setTitle(q(document.title));
        writer.setCreator(QStringLiteral("Dotación"));
        if (!document.pages.empty()) writer.setPageLayout(pageLayout(document.pages.front(), true));
        QPainter painter;
        if (!painter.begin(&writer)) throw std::runtime_error{"No se pudo crear el archivo " + path};
        for (std::size_t i = 0; i < document.pages.size(); ++i) {
            const Page page = document.pages[i];
            if (i > 0) {
                writer.setPageLayout(pageLayout(page, true));
                writer.newPage();
            }
            painter.resetTransform();
            scaleToPage(painter, kDotsPerInch);
            drawPage(painter, page, QRectF{});
        }
        if (!painter.end()) {
            file.check();
            throw std::runtime_error{"No se pudo escribir el archivo " + path};
        }
    }
    file.commit();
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
    ReplacingDevice file{path};
    if (!picture.save(&file, "PNG")) {
        file.check();
        throw std::runtime_error{"No se pudo escribir el archivo " + path};
    }
    file.commit();
}

}  // namespace report
