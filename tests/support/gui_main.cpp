// The main of test programs that press real widgets: an offscreen application on this thread,
// with its INI file in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/ui/application.hpp"
#include "runtime/ui/option.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto folder = std::filesystem::temp_directory_path() / ("dotacion_gui_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ui::Application app{argc, argv, (folder / "QVDT.INI").string()};
    int result = RUN_ALL_TESTS();
    // No option thread is left on its way out while the process ends.
    ui::joinEndedOptions();
    std::filesystem::remove_all(folder);
    return result;
}
