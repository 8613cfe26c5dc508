#pragma once
// Draws report pages with a QPainter: the one drawer behind the preview, the printer, the PDF
// writer and the PNG renderer.
//
// Fonts: a report names Arial or Tahoma. Both, and every sans-serif family, are drawn with
// Liberation Sans, whose letters are as wide as Arial's, so that what the engine measured
// (metrics.hpp) is what is drawn; DejaVu Sans stands in where Liberation Sans is missing.
// Courier and fixed-width families are drawn with Liberation Mono, Times with Liberation Serif,
// other installed families as they are. A text that the drawn font makes wider than its box is
// drawn narrower to fit it, so it never reaches into its neighbour's place.
//
// Functions here may be called from any thread on which Qt may paint (the GUI thread, or an
// option's thread for PDF and PNG files); a QGuiApplication must exist.

#include <string>

#include "runtime/report/page.hpp"

class QPageLayout;
class QPainter;
class QRectF;

namespace report {

// Draws `page` with `painter`, whose transformation maps thousandths of an inch to its device
// (see scaleToPage). Only the operations that meet `exposed` (in thousandths) are drawn; an
// empty rectangle draws them all.
void drawPage(QPainter& painter, const Page& page, const QRectF& exposed);

// Sets the painter's transformation so that one unit is a thousandth of an inch on its device,
// at `dotsPerInch` of that device.
void scaleToPage(QPainter& painter, double dotsPerInch);

// The paper of a page, turned when the page is landscape, without margins: positions are measured
// from the paper's corner. `exactSize` keeps the page's own measures (a PDF); otherwise the
// nearest paper of that size is chosen, as a printer's trays hold named sizes.
QPageLayout pageLayout(const Page& page, bool exactSize);

// The installed family that a report's font family is drawn with.
std::string drawnFamily(const std::string& family);

}  // namespace report
