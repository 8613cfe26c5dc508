#pragma once
// What the screen side's files share on the GUI thread: text and colour conversions, the files
// the program ships, and the windows on screen by their id. Private to the window layer.

#include <QColor>
#include <QDate>
#include <QString>
#include <map>
#include <string>

#include "runtime/ui/option.hpp"
#include "runtime/values/date.hpp"

namespace ui::gui::detail {

inline QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string s(const QString& text) {
    return text.toUtf8().toStdString();
}
// A colour written 0xRRGGBB.
inline QColor colour(int rgb) {
    return QColor{(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
}

inline QDate toQDate(values::Date date) {
    return QDate{date.year(), static_cast<int>(date.month()), static_cast<int>(date.dayOfMonth())};
}
inline values::Date fromQDate(QDate date) {
    return values::Date::fromYmd(date.year(), static_cast<unsigned>(date.month()),
                                 static_cast<unsigned>(date.day()));
}

// Hands what the user did to the option, unless it has ended.
inline void send(Option* option, Event event) {
    postIfRunning(option, std::move(event));
}

// A file that the program ships, by its name: as given when it exists there (or is absolute),
// else in the program's resources folder.
QString resourceFile(const std::string& name);

// The role under which a list's cell tells which of its column's icons it shows (for the test
// driver).
constexpr int kIconRole = Qt::UserRole + 1;

class GuiWindow;
// The windows on screen by their id; a window leaves it as it closes.
std::map<int, GuiWindow*>& windows();

}  // namespace ui::gui::detail
