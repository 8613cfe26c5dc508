/*
 * Builds a small window with one toolbar action and a status label; the action posts kShowTree to
 * the tree, and told() turns the tree's codes into the label's text.
 */
#include "host/frame.hpp"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include "shell/host_frame.hpp"

namespace host {

Frame::Frame(const std::string& where) {
    setWindowTitle(QString::fromUtf8(("Dotación de Empleados — " + where).c_str()));
    auto* bar = addToolBar(QStringLiteral("Menú"));
    bar->setMovable(false);
    auto* show = bar->addAction(QStringLiteral("&Mostrar el menú"));
    show->setShortcut(QKeySequence{QStringLiteral("Ctrl+M")});
    connect(show, &QAction::triggered, this, [] { qvdt::shell::postToTree(qvdt::shell::kShowTree); });
    status_ = new QLabel{QStringLiteral("Listo")};
    statusBar()->addWidget(status_);
    resize(520, 90);
}

void Frame::told(int code, int parameter) {
    // A code other than kTreeOpened is read as the tree having hidden, with `parameter` as the
    // thread number shown.
    QString text =
        code == qvdt::shell::kTreeOpened
            ? QStringLiteral("Menú abierto")
            : QStringLiteral("Menú oculto: opción abierta en el hilo %1 (Ctrl+M lo muestra)").arg(parameter);
    status_->setText(text);
}

}  // namespace host
