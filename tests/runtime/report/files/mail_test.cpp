/*
 * Sends real messages to a test mail server on the loopback and checks what arrived, or the
 * Spanish text of the MailError when nothing may be sent. Each test starts a SmtpSink, points the
 * settings at its port and calls sendMail; the sink leaves numbered files in a folder, which the
 * tests then look for or read back. The encrypted cases use a certificate created on the spot, so
 * it must be made before the sink that serves it starts. The password travels through the process
 * environment, which the login test changes step by step.
 */
#include "runtime/report/mail.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/report/wmf_pages.hpp"
#include "support.hpp"

namespace {

using output_test::SmtpSink;
using output_test::TempFolder;
using namespace report;

// A certificate for 127.0.0.1 and its key, made for the test.
void makeCertificate(const std::filesystem::path& folder) {
    // The client connects by number and not by name, so the certificate must list the loopback
    // address as an IP alternative name to match. The -nodes option leaves the key without a
    // passphrase, so nothing stops to ask for one. The file names cert.pem and key.pem are those
    // SmtpSink looks for in its keys folder.
    auto made = output_test::run(
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", (folder / "key.pem").string(), "-out", (folder / "cert.pem").string(), "-days", "2",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_EQ(made.status, 0) << made.output;
}

// A message as Python's mail parser reads it: its headers, its body and each attachment, whose
// bytes go to `saved`.
std::string received(const std::filesystem::path& eml, const std::filesystem::path& saved) {
    // A part without a file name counts as the body, and its outer blank space is stripped.
    // Attachments are decoded before they are saved, so the files can be compared with the
    // originals byte by byte. The date is reduced to yes or no because it changes with each run.
    // The folder `saved` must exist already, as the script does not create it.
    return output_test::python(
               "import sys, os, email, email.policy\n"
               "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
               "print('From:', m['From']); print('To:', m['To']); print('Subject:', m['Subject'])\n"
               "print('Date:', 'yes' if m['Date'] and m['Date'].datetime else 'no'); print('MIME:', "
               "m['MIME-Version'])\n"
               "for part in m.iter_parts():\n"
               "    name = part.get_filename()\n"
               "    if name is None:\n"
               "        print('Body:', part.get_content().strip())\n"
               "    else:\n"
               "        print('Attached:', name, part.get_content_type())\n"
               "        open(os.path.join(sys.argv[2], name), 'wb').write(part.get_payload(decode=True))\n",
               {eml.string(), saved.string()})
        .output;
}

// The common starting point: an unencrypted connection, which is accepted because the server is on
// this machine. Tests then change single fields, as the encrypted ones do with security and port.
MailSettings plainSettings(int port) {
    MailSettings settings;
    settings.server = "127.0.0.1";
    settings.port = port;
    settings.security = MailSecurity::None;
    settings.sender = "nomina@empresa.test";
    settings.timeoutSeconds = 10;
    return settings;
}

TEST(Mail, APageSetArrivesWithItsIndexAndMetafiles) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "llegado");
    std::filesystem::create_directories(folder / "adjuntos");
    SmtpSink sink{folder / "llegado", "plain"};

    // Two pages, each with one drawing operation, are enough to get two numbered metafiles beside
    // the index.
    std::vector<Page> pages(2);
    pages[0].ops.push_back(TextOp{500, 500, 3000, 200, "Pagina 1 de 2", Font{}});
    pages[1].ops.push_back(LineOp{500, 500, 3000, 500});
    // The base path ends in INFORME, from which come INFORME.wsy, INFORME001.wmf and
    // INFORME002.wmf. The message is given only the index, so the arrival of all three files shows
    // that pageSetMessage found the metafiles itself.
    PageSet set = writePageSet(pages, (folder / "INFORME").string(), "#REPORT,AT(333,1542,7927,8833)");
    MailMessage message =
        pageSetMessage(set.index, {"jefe@empresa.test", "auditor@empresa.test"},
                       "Existencias de dotación – marzo", "Adjunto el informe.\nSaludos, Peña");
    sendMail(plainSettings(sink.port()), message);

    // The envelope is checked apart from the headers: first the sender, then one line per
    // recipient. A recipient named in the To header but left out of the envelope would get no
    // mail.
    EXPECT_EQ(output_test::readBytes(folder / "llegado" / "001.env"),
              "nomina@empresa.test\njefe@empresa.test\nauditor@empresa.test\n");
    EXPECT_EQ(received(folder / "llegado" / "001.eml", folder / "adjuntos"),
              "From: nomina@empresa.test\n"
              "To: jefe@empresa.test, auditor@empresa.test\n"
              "Subject: Existencias de dotación – marzo\n"
              "Date: yes\n"
              "MIME: 1.0\n"
              "Body: Adjunto el informe.\nSaludos, Peña\n"
              "Attached: INFORME.wsy text/plain\n"
              "Attached: INFORME001.wmf image/wmf\n"
              "Attached: INFORME002.wmf image/wmf\n");
    for (const std::string& name :
         {std::string{"INFORME.wsy"}, std::string{"INFORME001.wmf"}, std::string{"INFORME002.wmf"}}) {
        // Equal bytes show that the binary metafiles passed through the mail encoding unchanged
        // and that the line ends of the index were not rewritten.
        EXPECT_EQ(output_test::readBytes(folder / "adjuntos" / name), output_test::readBytes(folder / name))
            << name;
    }
}

TEST(Mail, EncryptedWithALoginWhosePasswordComesFromTheEnvironment) {
    TempFolder folder;
    makeCertificate(folder.path());
    std::filesystem::create_directories(folder / "llegado");
    SmtpSink sink{folder / "llegado", "login", folder.path()};
    output_test::writeBytes(folder / "informe.pdf", "%PDF-1.4 de prueba");

    MailSettings settings = plainSettings(sink.port());
    settings.security = MailSecurity::StartTls;
    // The test certificate is signed by itself, so it is accepted only because it is named here as
    // its own authority. The refusal test below leaves this field alone and gets an error.
    settings.certificateAuthorities = (folder / "cert.pem").string();
    settings.user = "clerk";
    // The settings hold the name of the variable and not the password, and the steps below change
    // what that variable contains. Each new value takes effect at the next sendMail, with the same
    // settings object.
    settings.passwordVariable = "DOTACION_TEST_MAIL_CLAVE";
    MailMessage message{{"jefe@empresa.test"}, "Informe", "", {folder / "informe.pdf"}};

    setenv("DOTACION_TEST_MAIL_CLAVE", "secreto", 1);
    sendMail(settings, message);
    EXPECT_TRUE(std::filesystem::exists(folder / "llegado" / "001.eml"));

    setenv("DOTACION_TEST_MAIL_CLAVE", "malo123", 1);
    try {
        sendMail(settings, message);
        ADD_FAILURE() << "a wrong password was taken";
    } catch (const MailError& error) {
        std::string said = error.what();
        // rfind with position 0 finds the text only at the very start, so this checks a prefix and
        // leaves room for further detail after it. The next check searches the whole message for
        // the password.
        EXPECT_EQ(
            said.rfind("No se pudo enviar el correo a jefe@empresa.test: el servidor de correo rechazó el "
                       "usuario o la clave",
                       0),
            0u)
            << said;
        EXPECT_EQ(said.find("malo123"), std::string::npos) << "the password never shows";
    }

    unsetenv("DOTACION_TEST_MAIL_CLAVE");
    try {
        sendMail(settings, message);
        ADD_FAILURE() << "sent without a password";
    } catch (const MailError& error) {
        // Here the whole text must match, and it names the variable so that the user knows which
        // one to set.
        EXPECT_STREQ(
            error.what(),
            "No se pudo enviar el correo a jefe@empresa.test: la clave del correo no está en la variable de "
            "entorno DOTACION_TEST_MAIL_CLAVE");
    }
    // The first send produced 001.eml, so a 002.eml would mean that one of the two refused
    // attempts had been delivered.
    EXPECT_FALSE(std::filesystem::exists(folder / "llegado" / "002.eml"));

    // Encrypted from the first byte, as on port 465.
    std::filesystem::create_directories(folder / "cifrado");
    SmtpSink tls{folder / "cifrado", "tls", folder.path()};
    settings.port = tls.port();
    settings.security = MailSecurity::Tls;
    // The variable was removed above, yet this send must succeed: with an empty name there is
    // nothing to look up and no complaint about a missing password. The certificate authority set
    // earlier still applies.
    settings.passwordVariable.clear();
    sendMail(settings, message);
    EXPECT_TRUE(std::filesystem::exists(folder / "cifrado" / "001.eml"));
}

// Binding to port 0 lets the system choose a free port, and getsockname then reads which one it
// was. Nothing ever listens on it and the socket is closed, so a connection to the returned number
// is refused. The port is stored in network byte order, hence ntohs.
int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), size), 0) << "no free port on the loopback";
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

TEST(Mail, WhatCannotBeSentSafelyIsRefusedInSpanish) {
    TempFolder folder;
    makeCertificate(folder.path());
    std::filesystem::create_directories(folder / "llegado");
    SmtpSink plain{folder / "llegado", "plain"};
    SmtpSink encrypted{folder / "llegado", "starttls", folder.path()};
    output_test::writeBytes(folder / "a.pdf", "%PDF");

    struct Case {
        const char* what;
        std::function<void(MailSettings&, MailMessage&)> change;
        // Compared as a prefix, so a reason may stop early: the one for a closed port ends just
        // before the number, which differs from run to run.
        std::string reason;  // what follows "No se pudo enviar el correo a …: "
    } cases[] = {
        {"encryption asked of a server that has none",
         [&](MailSettings& s, MailMessage&) { s.security = MailSecurity::StartTls; },
         "el servidor de correo no ofrece conexión cifrada"},
        {"a certificate nobody vouches for",
         [&](MailSettings& s, MailMessage&) {
             // No certificate authority is set in this case, so the self-signed certificate has
             // nobody to vouch for it.
             s.security = MailSecurity::StartTls;
             s.port = encrypted.port();
         },
         "el certificado del servidor de correo no es válido o no es de confianza"},
        {"plain mail to another machine",
         [](MailSettings& s, MailMessage&) { s.server = "correo.empresa.test"; },
         "el correo sin cifrar solo se permite con un servidor de este mismo equipo"},
        {"nobody listening", [](MailSettings& s, MailMessage&) { s.port = closedPort(); },
         "no se pudo conectar con el servidor de correo 127.0.0.1 en el puerto "},
        {"a missing attachment",
         [&](MailSettings&, MailMessage& m) { m.attachments.push_back(folder / "no-existe.wmf"); },
         "no se pudo leer el archivo adjunto " + (folder / "no-existe.wmf").string()},
        {"a header broken in two",
         [](MailSettings&, MailMessage& m) { m.subject = "Informe\r\nBcc: otro@x.test"; },
         "un dato del correo contiene un salto de línea"},
        {"an address that is not one", [](MailSettings&, MailMessage& m) { m.recipients = {"jefe"}; },
         "la dirección \"jefe\" no es válida"},
    };
    for (const Case& c : cases) {
        // Settings and message are built anew for each case, so that one change does not carry
        // over into the next. Unchanged, they would describe a message that can be sent.
        MailSettings settings = plainSettings(plain.port());
        MailMessage message{{"jefe@empresa.test"}, "Informe", "texto", {folder / "a.pdf"}};
        c.change(settings, message);
        // Taken after the change, because the error names the recipient actually used: in the last
        // case that is "jefe".
        std::string to = message.recipients.front();
        try {
            sendMail(settings, message);
            ADD_FAILURE() << c.what << ": sent";
        } catch (const MailError& error) {
            std::string said = error.what();
            EXPECT_EQ(said.rfind("No se pudo enviar el correo a " + to + ": " + c.reason, 0), 0u)
                << c.what << ": " << said;
        }
    }
    // Both sinks store into this one folder, so a single check covers the plain and the encrypted
    // server.
    EXPECT_FALSE(std::filesystem::exists(folder / "llegado" / "001.eml")) << "nothing was delivered";
}

}  // namespace
