/*
 * Reads the whole guide from the program's Qt resources on each call.
 */
#include "runtime/ui/guide.hpp"

#include <QFile>

namespace ui {

std::string guide() {
    QFile file{QStringLiteral(":/guide/guide.md")};
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

}  // namespace ui
