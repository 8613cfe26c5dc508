// The mail of a report's pages (O_ENVIARMAIL).

#include <mutex>

#include "runtime/files/replacing_file.hpp"
#include "runtime/report/mail.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/ui/window.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"
#include "suite/services/qvlq.hpp"

namespace brf55 {
namespace {

// Mails a report's set of pages after asking the clerk for the recipients and the subject. The
// server data come from the suite's settings, and the window does not open unless server, sender
// and port are usable. The text typed as recipients is split into addresses twice, first to check
// the entry and then to build the message. The last accepted text is shared by the whole process
// under a mutex, so that the next mail starts from it.
constexpr const char* kTitle = "Enviar Informe por Correo";

// LEERVSV registers the key with its description and default on the first read, which puts it in
// the user variables window. Clipping makes a value of blanks alone count as empty in the checks
// of the caller.
std::string setting(suite::Context& ctx, const char* key, const char* description,
                    const char* type = "Alfanumerica", const char* fallback = "") {
    return std::string{values::clip(qvlq::leervsv(ctx, key, 0, description, type, fallback))};
}

// The addresses of a list that the clerk typed, apart by commas, semicolons or blanks.
std::vector<std::string> addresses(std::string_view typed) {
    std::vector<std::string> out;
    std::string current;
    // The added comma closes the last address, which otherwise would never be stored. In "x; y"
    // the semicolon stores x, the blank finds nothing collected, and the added comma stores y.
    for (char c : std::string{typed} + ",") {
        if (c == ',' || c == ';' || c == ' ' || c == '\t') {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// The recipients of the last mail of the process, offered again with the next one.
std::mutex gLastMutex;
std::string gLastRecipients;

}  // namespace

// True only when sendMail returned without an exception; every other way out tells the clerk why
// and returns false.
bool o_enviarmail(suite::Context& ctx, std::string_view company, std::string_view indexFile,
                  std::string_view process) {
    // All the settings are read before any is checked, so that one failed attempt already
    // registers every key for editing.
    report::MailSettings settings;
    settings.server = setting(ctx, "Brf:MailServidor", "Servidor de correo (SMTP) para enviar los informes");
    // Text that does not start with a number becomes 0 here, which the check below refuses.
    settings.port =
        std::atoi(setting(ctx, "Brf:MailPuerto", "Puerto del servidor de correo", "Numerica", "587").c_str());
    std::string security =
        values::upper(setting(ctx, "Brf:MailSeguridad", "Seguridad del correo: STARTTLS, TLS o NINGUNA",
                              "Alfanumerica", "STARTTLS"));
    // Blank or unknown text falls to STARTTLS; an unencrypted connection needs the exact word
    // NINGUNA, in either case.
    settings.security = security == "TLS"       ? report::MailSecurity::Tls
                        : security == "NINGUNA" ? report::MailSecurity::None
                                                : report::MailSecurity::StartTls;
    settings.sender = setting(ctx, "Brf:MailRemitente", "Direccion del remitente de los informes por correo");
    settings.user = setting(ctx, "Brf:MailUsuario", "Usuario del servidor de correo (vacio: el remitente)");
    settings.passwordVariable =
        setting(ctx, "Brf:MailClaveVar", "Variable de entorno que guarda la clave del correo");
    settings.certificateAuthorities =
        setting(ctx, "Brf:MailCertificados",
                "Archivo de certificados de confianza del correo (vacio: los del sistema)");
    if (settings.server.empty() || settings.sender.empty() || settings.port <= 0) {
        ui::message(
            ctx.option(),
            ui::Message{"El correo de los informes no está configurado: indique el servidor, el puerto y el "
                        "remitente en las variables del sistema \"Brf:MailServidor\", \"Brf:MailPuerto\" y "
                        "\"Brf:MailRemitente\".|El informe no se envió.",
                        kTitle, ui::Icon::Exclamation});
        return false;
    }

    std::string to;
    {
        // The lock covers only the copy, so it is not held while the window waits for the clerk.
        std::lock_guard lock{gLastMutex};
        to = gLastRecipients;
    }
    std::string subject = "Informe " + std::string{values::clip(process)};
    if (!values::clip(company).empty()) subject += " - Compañía " + std::string{values::clip(company)};
    bool send = false;
    ui::Window window{ctx.option(), kTitle, "Brf55:O_EnviarMail"};
    auto accept = [&] {
        // Text made only of separators, such as ", ;", gives no address and keeps the window open.
        if (addresses(to).empty()) {
            ui::message(ctx.option(),
                        ui::Message{"Indique al menos una dirección de correo.", kTitle, ui::Icon::Question});
            window.focus("?LOC:PARA");
            return;
        }
        send = true;
        window.close();
    };
    window.run(ui::Column{
        ui::Form{ui::Entry{"?LOC:PARA", "&Para:", to, "@s255"}.withWidth(50).withTip(
                     "Direcciones de correo separadas por comas"),
                 ui::Entry{"?LOC:ASUNTO", "&Asunto:", subject, "@s255"}.withWidth(50)},
        ui::Buttons{ui::Button{"?Enviar", "&Enviar", accept}.asDefault(), ui::Close{"&Cancelar", "?Cancel"}},
    });
    // Only accept sets the flag, so cancelling ends here and leaves the remembered recipients as
    // they were.
    if (!send) {
        ui::message(ctx.option(),
                    ui::Message{"El informe no se envió por correo.", kTitle, ui::Icon::Information});
        return false;
    }
    {
        // Stored before sending, so that a failed mail offers the same recipients on the next try.
        std::lock_guard lock{gLastMutex};
        gLastRecipients = to;
    }
    try {
        report::MailMessage message =
            report::pageSetMessage(std::string{indexFile}, addresses(to), subject,
                                   "Adjunto el informe: el índice de sus páginas y una página por archivo.");
        report::sendMail(settings, message);
    } catch (const std::exception& e) {
        ui::message(ctx.option(), ui::Message{e.what(), kTitle, ui::Icon::Error});
        return false;
    }
    ui::message(ctx.option(),
                ui::Message{"El informe se envió a " + to + ".", kTitle, ui::Icon::Information});
    return true;
}

}  // namespace brf55
