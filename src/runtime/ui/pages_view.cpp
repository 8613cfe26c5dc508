/*
 * Shows one page of a page source in a scrolling area, at a zoom that fits the view or is a
 * percentage. Page, zoom and view size all feed relayout(), which derives the scale in screen
 * pixels per thousandth of an inch and sizes the canvas by it. The canvas then reads page and
 * scale back from the view when it paints. Keys and the wheel go through the same setters as
 * outside callers, and afterwards report the change through the callbacks, which the setters
 * themselves leave alone.
 */
#include "runtime/ui/pages_view.hpp"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace ui::gui {
namespace {

constexpr int kMargin = 12;  // grey around the page, in pixels
constexpr std::array kPercentages = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// Joins the digits of the text, so "125 %" gives 125; 900 is held to 800. Text without digits, or
// with too many for an int, gives 0, which relayout() takes as 100.
int percentageOf(const QString& zoom) {
    QString digits;
    for (QChar c : zoom)
        if (c.isDigit()) digits += c;
    bool ok = false;
    int value = digits.toInt(&ok);
    return ok ? std::clamp(value, 10, 800) : 0;
}

}  // namespace

// The page itself: white paper, drawn by the source where the screen shows it.
class PagesView::Canvas final : public QWidget {
  public:
    explicit Canvas(PagesView* view) : QWidget{view}, view_{view} {
        // Qt does not clear the background of an opaque widget, so paintEvent() must fill the
        // whole exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(QStringLiteral("pagina"));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter{this};
        painter.fillRect(event->rect(), Qt::white);
        const auto& source = view_->source_;
        if (!source || view_->page_ >= source->pageCount()) {
            painter.setPen(Qt::darkGray);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No hay páginas para mostrar"));
            return;
        }
        double scale = view_->scale_;
        // The source works in page units: at a scale of 0.1, an exposed x of 50 pixels becomes 500
        // thousandths of an inch.
        QRectF exposed{event->rect().x() / scale, event->rect().y() / scale, event->rect().width() / scale,
                       event->rect().height() / scale};
        painter.scale(scale, scale);
        source->paint(painter, view_->page_, exposed);
    }

  private:
    PagesView* view_;
};

PagesView::PagesView(std::shared_ptr<const PageSource> source, std::function<void(int)> turned,
                     std::function<void(const std::string&)> zoomed)
    : source_{std::move(source)}, turned_{std::move(turned)}, zoomed_{std::move(zoomed)} {
    canvas_ = new Canvas{this};
    setWidget(canvas_);
    // The canvas keeps the size that relayout() gives it instead of being stretched to the view.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    relayout();
}

void PagesView::setPage(int page) {
    int count = source_ ? source_->pageCount() : 0;
    // With no pages this gives 0, so the page index is never negative.
    int wanted = std::clamp(page, 0, std::max(0, count - 1));
    if (wanted == page_) return;
    page_ = wanted;
    relayout();
    verticalScrollBar()->setValue(0);
}

void PagesView::setZoom(const QString& zoom) {
    if (zoom.isEmpty() || zoom == zoom_) return;
    zoom_ = zoom;
    relayout();
}

void PagesView::relayout() {
    int count = source_ ? source_->pageCount() : 0;
    double width = count > 0 ? source_->pageWidth(page_) : 8500;
    double height = count > 0 ? source_->pageHeight(page_) : 11000;
    double roomX = std::max(50, viewport()->width() - 2 * kMargin);
    double roomY = std::max(50, viewport()->height() - 2 * kMargin);
    if (zoom_ == QString::fromUtf8(Pages::kFitWidth)) {
        // Fitting the width leaves room for the scroll bar that the height will need.
        scale_ = (roomX - verticalScrollBar()->sizeHint().width()) / width;
    } else if (zoom_ == QString::fromUtf8(Pages::kFitPage)) {
        // The smaller ratio wins so that both sides fit: room of 850 by 550 pixels for a page of
        // 8500 by 11000 gives 0.05, not 0.1.
        scale_ = std::min(roomX / width, roomY / height);
    } else {
        int percentage = percentageOf(zoom_);
        // At 96 dots per inch, 100 % gives 0.096, so a page 8500 wide takes about 816 pixels.
        scale_ = (percentage > 0 ? percentage : 100) / 100.0 * logicalDpiX() / 1000.0;
    }
    // Keeps the scale above zero, since paintEvent() divides by it.
    scale_ = std::max(scale_, 0.005);
    canvas_->resize(std::max(1, static_cast<int>(width * scale_)),
                    std::max(1, static_cast<int>(height * scale_)));
    setProperty("pixelsPerInch", pixelsPerInch());
    // A page of the same size leaves the canvas size unchanged, so the repaint has to be asked
    // for.
    canvas_->update();
}

void PagesView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    relayout();
}

void PagesView::turnTo(int page, bool toBottom) {
    int count = source_ ? source_->pageCount() : 0;
    if (page < 0 || page >= count || page == page_) return;
    setPage(page);
    // Must follow setPage(), which scrolls to the top; paging backwards thus continues from the
    // foot of the previous page.
    if (toBottom) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    if (turned_) turned_(page_);
}

void PagesView::keyPressEvent(QKeyEvent* event) {
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
        case Qt::Key_PageDown:
            // Scrolls within the page until its end and only then turns. A page that fits whole
            // has equal minimum and maximum, so each press turns it.
            if (bar->value() >= bar->maximum()) return turnTo(page_ + 1);
            break;
        case Qt::Key_PageUp:
            if (bar->value() <= bar->minimum()) return turnTo(page_ - 1, true);
            break;
        case Qt::Key_Home:
            return turnTo(0);
        case Qt::Key_End:
            return turnTo(source_ ? source_->pageCount() - 1 : 0);
        default:
            break;
    }
    QScrollArea::keyPressEvent(event);
}

void PagesView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) return QScrollArea::wheelEvent(event);
    // Ctrl and the wheel: the next percentage up or down from the present size.
    int now = static_cast<int>(std::lround(scale_ * 1000.0 / logicalDpiX() * 100.0));
    int chosen = now;
    if (event->angleDelta().y() > 0) {
        auto above = std::find_if(kPercentages.begin(), kPercentages.end(), [now](int p) { return p > now; });
        if (above != kPercentages.end()) chosen = *above;
    } else {
        // Searched from the largest down, to find the nearest step below: from a fitted 85 %, down
        // gives 75 and up gives 100.
        auto below =
            std::find_if(kPercentages.rbegin(), kPercentages.rend(), [now](int p) { return p < now; });
        if (below != kPercentages.rend()) chosen = *below;
    }
    event->accept();
    if (chosen == now) return;
    QString zoom = QString::number(chosen) + QStringLiteral(" %");
    setZoom(zoom);
    if (zoomed_) zoomed_(zoom.toStdString());
}

}  // namespace ui::gui
