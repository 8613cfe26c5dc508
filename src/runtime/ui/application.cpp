/*
 * Sets up the Qt application object with its Spanish locale and texts, and settles the path of the
 * INI file. That path is held for the whole process, outside the object, so the static iniFile()
 * needs no instance; it is empty until a constructor has run.
 */
#include "runtime/ui/application.hpp"

#include "runtime/ui/gui.hpp"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdlib>

namespace ui {
namespace {
std::string gIniFile;
}

// Members are destroyed in reverse order, so the translators go while the QApplication still
// exists. `argc` passes by reference because QApplication keeps that reference for its lifetime.
struct Application::Impl {
    Impl(int& argc, char** argv) : app{argc, argv} {}
    QApplication app;
    QTranslator qtSpanish;
    QTranslator baseSpanish;
};

Application::Application(int& argc, char** argv, std::string iniFile)
    : impl_{std::make_unique<Impl>(argc, argv)} {
    QApplication::setApplicationName(QStringLiteral("dotacion"));
    QApplication::setOrganizationName(QStringLiteral("dotacion"));
    QLocale::setDefault(QLocale{QLocale::Spanish, QLocale::Colombia});
    // Qt's own texts (context menus, calendar, dialogs) in Spanish.
    QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (impl_->qtSpanish.load(QStringLiteral("qt_es"), translations))
        QApplication::installTranslator(&impl_->qtSpanish);
    if (impl_->baseSpanish.load(QStringLiteral("qtbase_es"), translations))
        QApplication::installTranslator(&impl_->baseSpanish);
    QApplication::setQuitOnLastWindowClosed(false);
    if (iniFile.empty()) {
        // Qt builds this folder from the application and organization names, so both must be set
        // before this call.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir{}.mkpath(folder);
        iniFile = (folder + QStringLiteral("/QVDT.INI")).toStdString();
    }
    gIniFile = iniFile;
    gui::installWaker();
}

Application::~Application() = default;

int Application::exec() {
    return QApplication::exec();
}
void Application::quit(int code) {
    QApplication::exit(code);
}

bool Application::displayAvailable() {
    // A platform named outright, such as "offscreen", counts as a display. A variable that is set
    // but empty counts as unset.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

const std::string& Application::iniFile() {
    return gIniFile;
}

}  // namespace ui
