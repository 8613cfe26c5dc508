/*
 * Reads the arguments once from left to right into an Options value. A refusal leaves through
 * fail, which writes one line and exits, so parse returns only when it recognised each argument it
 * met.
 */
#include "host/command_line.hpp"

#include <cstdlib>
#include <iostream>

namespace host {

const char* const kUsage =
    "Uso: dotacion [opciones]\n"
    "  --db ARCHIVO|postgresql://...  base de datos (por omisión dotacion.db en la carpeta actual)\n"
    "  --demo                         llena una base nueva con la compañía de demostración\n"
    "  --company CODIGO               compañía con la que se trabaja\n"
    "  --user USUARIO                 usuario (solo con SQLite; por omisión la cuenta del sistema)\n"
    "  --open NOMBRE [ARG...]         abre un procedimiento exportado, o una ventana de otro módulo, en "
    "lugar del menú\n"
    "  --list                         lista los procedimientos exportados, uno por línea\n"
    "  --help                         esta ayuda\n";

void fail(const std::string& line, int code) {
    std::cerr << "dotacion: " << line << "\n";
    std::exit(code);
}

Options parse(int argc, char** argv) {
    Options o;
    auto value = [&](int& i) -> std::string {
        // `i` still points at the option here, so the message can name it: a final "--db" gives
        // "falta el valor de --db".
        if (i + 1 >= argc) fail(std::string{"falta el valor de "} + argv[i], 2);
        // `i` is a reference to the loop's index, so this step also keeps the loop from reading
        // the value as an option.
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--db") {
            o.database = value(i);
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--company") {
            o.company = value(i);
        } else if (a == "--user") {
            o.user = value(i);
            o.userGiven = true;
        } else if (a == "--open") {
            // Everything after the name belongs to the procedure: "--open X --list" hands "--list"
            // to X and leaves o.list false, so the host's own options must come before --open.
            o.open = value(i);
            while (i + 1 < argc) o.openArguments.emplace_back(argv[++i]);
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            fail("opción desconocida: " + a + " (dotacion --help lista las opciones)", 2);
        }
    }
    return o;
}

}  // namespace host
