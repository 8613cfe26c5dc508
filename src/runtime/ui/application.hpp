#pragma once
// The GUI process: one application object on the main thread, in Spanish, with the window
// placements kept in an INI file. The host makes one and runs it; tests make one offscreen.

#include <memory>
#include <string>

namespace ui {

class Application {
  public:
    // `iniFile`: where window and preview placements are kept ("QVDT.INI" in the user's folder
    // when empty).
    Application(int& argc, char** argv, std::string iniFile = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until quit() or the last window's option asks to end.
    int exec();
    void quit(int code = 0);

    // True when a display is at hand (the host refuses to start without one).
    static bool displayAvailable();
    static const std::string& iniFile();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
