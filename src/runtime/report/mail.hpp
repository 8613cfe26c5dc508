#pragma once
// Mail through an SMTP server: a report's page set (its index and metafiles) or a PDF goes out as
// attachments of one message.
//
// The server, its port, the kind of security and the sender are settings; the recipients come
// from the caller; the password is read from an environment variable that the settings name, so
// it is never stored with them, never logged and never part of a message. Certificates are always
// verified. A connection without encryption is allowed only to a server on this same machine.
//
// sendMail() blocks until the server has taken the message or refused it. It may be called from
// several threads at once.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace report {

enum class MailSecurity {
    StartTls,  // plain connection turned encrypted before anything is sent (port 587)
    Tls,       // encrypted from the start (port 465)
    None,      // no encryption: only to this machine's own addresses
};

struct MailSettings {
    std::string server;  // host name or address
    int port = 587;
    MailSecurity security = MailSecurity::StartTls;
    std::string sender;                  // address of the From header and the envelope
    std::string user;                    // login name; empty: the sender's address
    std::string passwordVariable;        // environment variable holding the password; empty: no login
    std::string certificateAuthorities;  // file of trusted certificates; empty: the system's
    int timeoutSeconds = 60;             // for connecting, and for a stalled transfer
};

struct MailMessage {
    std::vector<std::string> recipients;
    std::string subject;  // UTF-8
    std::string body;     // UTF-8, plain text
    std::vector<std::filesystem::path> attachments;
};

// A failed send; what() is the Spanish text for the clerk ("No se pudo enviar el correo a …: …").
class MailError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void sendMail(const MailSettings& settings, const MailMessage& message);

// A message that carries a page set: the index file first, then each metafile it lists. A name in
// the index that is not found from the current folder is looked for beside the index. Throws
// files::FileError when the index cannot be read.
MailMessage pageSetMessage(const std::filesystem::path& index, std::vector<std::string> recipients,
                           std::string subject, std::string body);

}  // namespace report
