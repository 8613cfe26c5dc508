#pragma once
// The screen side of a Pages control: one page at a time in a scrolling view, drawn only where
// it is exposed. Internal to the window layer; GUI thread only.

#include <QScrollArea>
#include <functional>
#include <memory>
#include <string>

#include "runtime/ui/layout.hpp"

namespace ui::gui {

class PagesView final : public QScrollArea {
  public:
    // `turned` hears of a page the user turned to in the view, `zoomed` of a zoom chosen there.
    PagesView(std::shared_ptr<const PageSource> source, std::function<void(int)> turned,
              std::function<void(const std::string&)> zoomed);

    void setPage(int page);
    void setZoom(const QString& zoom);
    // Screen pixels per inch of the page at the present zoom (also the property "pixelsPerInch").
    double pixelsPerInch() const { return scale_ * 1000.0; }

    QSize sizeHint() const override { return {880, 620}; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    class Canvas;
    void relayout();
    void turnTo(int page, bool toBottom = false);

    std::shared_ptr<const PageSource> source_;
    std::function<void(int)> turned_;
    std::function<void(const std::string&)> zoomed_;
    Canvas* canvas_;
    int page_ = 0;
    QString zoom_ = QString::fromUtf8(Pages::kFitWidth);
    double scale_ = 0.1;  // screen pixels per thousandth of an inch
};

}  // namespace ui::gui
