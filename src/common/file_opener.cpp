/*
 * Asks the desktop to open a file and, when that fails with a known result, shows one message.
 * o_abrirarchivo trims the name and cuts it to 255 characters, makes the call and passes a failing
 * result to openerErrorText, whose answer decides whether the user sees anything.
 */
#include "common/file_opener.hpp"

#include <map>

#include "runtime/files/desktop.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"

namespace qvdt {

std::string openerErrorText(int result) {
    static const std::map<int, std::string> texts{
        {0, "Out of memory or file is corrupt when running program"},
        {2, "File not found"},
        {3, "Path not found"},
        {5, "Sharing violation"},
        {6, "Data segment error"},
        {8, "Not enough memory to run program"},
        {10, "Incorrect Windows version"},
        {11, "Invalid program file.  Non Windows or corrupt .exe file"},
        {12, "Not a Windows program"},
        {13, "MS-DOS 4.0 program"},
        {14, "Unknown program type"},
        {15, "Can not run a real mode program"},
        {16, "This program is already running and can only have one instance running"},
        {19, "This is a compressed program file"},
        {20, "One or more run time libraries are missing or corrupt"},
        {21, "This program requires 32bit extension for Windows"},
        {31, "No program associated with this file"},
    };
    auto it = texts.find(result);
    // A result without a text, such as 1, gives an empty string, which the caller takes as nothing
    // to show.
    return it == texts.end() ? std::string{} : it->second;
}

void o_abrirarchivo(Context& ctx, const std::string& fileName) {
    std::string name{values::cutToCharacters(values::clip(fileName), 255)};
    int result = files::openWithDesktop(name);
    // Results up to 32 are errors, as with ShellExecute: 31 goes on to its text, 33 ends the call
    // here.
    if (result > 32) return;
    std::string text = openerErrorText(result);
    if (text.empty()) return;
    ui::message(ctx.option(), ui::Message{text + "\n" + name, "", ui::Icon::None});
}

}  // namespace qvdt
