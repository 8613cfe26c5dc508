/*
 * Paints a page's operations one by one in list order, so a later one covers an earlier one where
 * they overlap. A caller sizes its paper with pageLayout, applies scaleToPage to the painter, then
 * calls drawPage; from there on coordinates, pen widths and font sizes are in thousandths of an
 * inch. drawPage skips what lies outside the exposed area and dispatches on the operation's type,
 * and text goes through drawnFamily to pick its font. Font lookups and decoded images sit in
 * caches shared by the whole process, each behind its own mutex, and are never emptied.
 */
#include "runtime/report/draw.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <map>
#include <mutex>

#include "runtime/report/metrics.hpp"

namespace report {
namespace {

QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The answer for a family is kept until the program ends, so a font installed later goes unnoticed
// for a name already asked about.
bool installed(const QString& family) {
    static std::mutex mutex;
    static std::map<QString, bool> known;
    std::lock_guard lock{mutex};
    auto it = known.find(family);
    if (it == known.end()) it = known.emplace(family, QFontDatabase::hasFamily(family)).first;
    return it->second;
}

// Images are read once: the logo is on every page.
QImage image(const std::string& path) {
    // A failed read is cached too, as a null image, so a file that appears or changes later is not
    // picked up. The returned QImage shares its pixels with the cached one, so painting can go on
    // after the lock is released without copying them.
    static std::mutex mutex;
    static std::map<std::string, QImage> cache;
    std::lock_guard lock{mutex};
    auto it = cache.find(path);
    if (it == cache.end()) {
        QImageReader reader{q(path)};
        reader.setAutoTransform(true);
        it = cache.emplace(path, reader.read()).first;
    }
    return it->second;
}

QRectF bounds(const Op& op) {
    return std::visit(
        [](const auto& o) -> QRectF {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, LineOp>) {
                // A level line has no height, and QRectF::intersects is false for a rectangle
                // without area, so the line is widened by its thickness. From (500,300) to
                // (100,300) with thickness 10, normalized() swaps the ends and the result spans 90
                // to 510 by 290 to 310.
                QRectF r{QPointF(o.x1, o.y1), QPointF(o.x2, o.y2)};
                return r.normalized().adjusted(-o.thickness, -o.thickness, o.thickness, o.thickness);
            } else if constexpr (std::is_same_v<T, CheckOp>) {
                return QRectF(o.x, o.y, o.size, o.size);
            } else {
                // A stroke is centred on its outline, so half of a box's thickness falls outside
                // it; 20 units leave room for a thickness of up to 40.
                return QRectF(o.x, o.y, o.width, o.height).adjusted(-20, -20, 20, 20);
            }
        },
        op);
}

QFont qtFont(const Font& font, const QPaintDevice* device) {
    QFont f{q(drawnFamily(font.family))};
    // One unit is a thousandth of an inch: a point is 1000/72 units, whatever the device.
    int dpi = device ? device->logicalDpiY() : 96;
    // Qt makes points into pixels as size times dpi over 72, so dividing by the dpi here cancels
    // it. Nine points at 96 dpi ask for 93.75, which Qt makes 125 units, just what 9/72 inch is in
    // thousandths.
    f.setPointSizeF(font.points * 1000.0 / (dpi > 0 ? dpi : 96));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setKerning(false);  // the engine measured without it
    return f;
}

void drawText(QPainter& painter, const TextOp& op) {
    QFont font = qtFont(op.font, painter.device());
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Measured for the painter's own device, the one qtFont sized the font for; metrics for
    // another resolution would not match what is drawn.
    QFontMetricsF metrics{font, painter.device()};
    double pitch = lineHeight(op.font);
    double glyphs = metrics.ascent() + metrics.descent();
    QStringList lines = q(op.text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        double width = metrics.horizontalAdvance(line);
        // The glyphs are centred in the line's pitch. With a pitch of 150, ascent 100 and descent
        // 30, the first baseline lies 10 + 100 = 110 below the top, and the next one 150 further
        // down.
        double baseline = op.y + static_cast<double>(i) * pitch + (pitch - glyphs) / 2 + metrics.ascent();
        double squeeze = width > op.width && width > 0 ? op.width / width : 1.0;
        double drawn = width * squeeze;
        double x = op.x;
        if (op.align == Align::Right) x = op.x + op.width - drawn;
        if (op.align == Align::Center) x = op.x + (op.width - drawn) / 2;
        if (squeeze < 1.0) {
            painter.save();
            painter.translate(x, baseline);
            painter.scale(squeeze, 1.0);
            painter.drawText(QPointF(0, 0), line);
            painter.restore();
        } else {
            painter.drawText(QPointF(x, baseline), line);
        }
    }
}

void drawCheck(QPainter& painter, const CheckOp& op) {
    painter.setPen(QPen{Qt::black, 10.0});
    painter.setBrush(Qt::NoBrush);
    QRectF box(op.x, op.y, op.size, op.size);
    painter.drawRect(box);
    if (!op.checked) return;
    QPainterPath tick;
    // The tick's corners are fractions of the box, so it grows with it: in a box of 100 it runs
    // through (20,55), (42,78) and (82,25) with a stroke 14 wide.
    tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.78);
    tick.lineTo(box.left() + box.width() * 0.82, box.top() + box.height() * 0.25);
    painter.setPen(QPen{Qt::black, op.size * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
    painter.drawPath(tick);
}

}  // namespace

std::string drawnFamily(const std::string& family) {
    QString wanted = q(family);
    QString lower = wanted.toLower();
    // When none of the names is installed the first is returned all the same, and Qt substitutes
    // for it.
    auto first = [](std::initializer_list<const char*> families) -> std::string {
        for (const char* f : families)
            if (installed(QString::fromLatin1(f))) return f;
        return *families.begin();
    };
    // Tested before the sans-serif names, because a family such as DejaVu Sans Mono holds both
    // words and must keep its fixed width.
    if (lower.contains(QStringLiteral("courier")) || lower.contains(QStringLiteral("mono")))
        return first({"Liberation Mono", "DejaVu Sans Mono"});
    if (lower.contains(QStringLiteral("times")) || lower.contains(QStringLiteral("serif")))
        return first({"Liberation Serif", "DejaVu Serif"});
    // Arial, Tahoma, MS Sans Serif and the like: Arial's widths.
    if (lower == QStringLiteral("arial") || lower == QStringLiteral("tahoma") ||
        lower.contains(QStringLiteral("sans")) || lower == QStringLiteral("helvetica") ||
        lower == QStringLiteral("verdana") || !installed(wanted))
        return first({"Liberation Sans", "Arimo", "DejaVu Sans"});
    return family;
}

QPageLayout pageLayout(const Page& page, bool exactSize) {
    // The paper as it stands upright, turned when the page is landscape.
    double width = page.landscape ? page.height : page.width;
    // A landscape page of 11000 by 8500 becomes upright paper of 8.5 by 11 inches, which the
    // Landscape orientation then turns back. Passing the page's own measures along with that
    // orientation would turn it twice.
    double height = page.landscape ? page.width : page.height;
    QPageSize size{QSizeF(width / 1000.0, height / 1000.0), QPageSize::Inch, QString{},
                   exactSize ? QPageSize::ExactMatch : QPageSize::FuzzyMatch};
    return QPageLayout{size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF{}};
}

// Multiplies the transformation the painter already has, so it belongs once before a page, not
// once per drawing call. At 300 dots per inch the factor is 0.3, and 8500 units cover 2550 dots.
void scaleToPage(QPainter& painter, double dotsPerInch) {
    painter.scale(dotsPerInch / 1000.0, dotsPerInch / 1000.0);
}

void drawPage(QPainter& painter, const Page& page, const QRectF& exposed) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Op& op : page.ops) {
        if (!exposed.isEmpty() && !exposed.intersects(bounds(op))) continue;
        std::visit(
            [&](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, TextOp>) {
                    drawText(painter, o);
                } else if constexpr (std::is_same_v<T, LineOp>) {
                    painter.setPen(
                        QPen{Qt::black, static_cast<double>(o.thickness), Qt::SolidLine, Qt::FlatCap});
                    painter.drawLine(QPointF(o.x1, o.y1), QPointF(o.x2, o.y2));
                } else if constexpr (std::is_same_v<T, BoxOp>) {
                    // A QPen of width 0 still draws a line one pixel wide, so a box without
                    // thickness needs NoPen to stay invisible.
                    painter.setPen(o.thickness > 0 ? QPen{Qt::black, static_cast<double>(o.thickness)}
                                                   : QPen{Qt::NoPen});
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(QRectF(o.x, o.y, o.width, o.height));
                } else if constexpr (std::is_same_v<T, ImageOp>) {
                    QImage picture = image(o.path);
                    // Leaves only the visitor, not drawPage: an image that could not be read is
                    // skipped and the next operation follows.
                    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) return;
                    // Fitted into its box without being stretched out of shape.
                    QSizeF fitted =
                        QSizeF(picture.size()).scaled(QSizeF(o.width, o.height), Qt::KeepAspectRatio);
                    // The space left over is split evenly. A picture of 400 by 200 in a box of
                    // 1000 by 1000 is drawn 1000 by 500, starting 250 below the box's top.
                    QRectF target(o.x + (o.width - fitted.width()) / 2,
                                  o.y + (o.height - fitted.height()) / 2, fitted.width(), fitted.height());
                    painter.drawImage(target, picture);
                } else if constexpr (std::is_same_v<T, CheckOp>) {
                    drawCheck(painter, o);
                }
            },
            op);
    }
    painter.restore();
}

}  // namespace report
