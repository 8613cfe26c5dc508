/*
 * Sends a message with attachments through libcurl's SMTP support and builds such a message from a
 * report's page index. sendMail first checks the settings, recipients, attachments and password,
 * so those failures surface before a connection is opened. It then fills one easy handle with the
 * envelope, the headers and the MIME parts, runs it, and turns a failing curl code into a
 * MailError through reasonOf. pageSetMessage only assembles the message; the caller passes it on
 * to sendMail. Calls share nothing here but the one-time libcurl initialisation.
 */
#include "runtime/report/mail.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "runtime/report/wmf_pages.hpp"

namespace report {
namespace {

// The deleters let std::unique_ptr free curl's C objects, also when sendMail leaves by an
// exception.
struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeCleanup {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListCleanup>;

// Strong on failure: when curl_slist_append returns null the old list is untouched and still owned
// by `list`.
void append(List& list, const std::string& item) {
    curl_slist* grown = curl_slist_append(list.get(), item.c_str());
    if (!grown) throw std::bad_alloc{};
    // Appending to a list that has nodes returns the same first node, so ownership is released
    // before the reset. A plain reset would free the very nodes that `grown` points to.
    static_cast<void>(list.release());
    list.reset(grown);
}

// Judges the text alone and looks no name up, so of host names only "localhost" counts. Brackets
// are stripped first: "[::1]" is tested as "::1".
bool isLoopback(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// Packs three bytes into 24 bits and writes them as four 6-bit digits; '=' stands for each byte
// lacking at the end. "Hi" gives n = 0x486900, the digits 18, 6 and 36, and so "SGk=".
std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// A header text: as it is when plain ASCII, else encoded words of whole characters.
std::string headerText(const std::string& text) {
    bool plain = true;
    for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80;
    if (plain) return text;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // 45 bytes become 60 base64 characters, 72 with the wrapping, which keeps within the 75
        // that an encoded word may have. The end then steps back off UTF-8 continuation bytes: if
        // a two-byte letter fills bytes 44 and 45, the word ends at 44 and the letter opens the
        // next one.
        std::size_t end = std::min(text.size(), start + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Mail readers drop the space between two adjacent encoded words, so the pieces join up
        // without a gap.
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + base64(std::string_view{text}.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// The Date header, in English names whatever the process's locale.
std::string dateHeader() {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so sends on several threads don't share a buffer;
    // UTC is what makes the fixed +0000 true.
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday],
                  utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// The extension is compared in lower case, so "P1.WMF" is image/wmf too. The returned pointers are
// string literals and stay valid.
const char* contentType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".wmf") return "image/wmf";
    if (extension == ".wsy" || extension == ".syt" || extension == ".txt")
        return "text/plain; charset=windows-1252";
    if (extension == ".pdf") return "application/pdf";
    if (extension == ".xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (extension == ".rtf") return "application/rtf";
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".xml") return "application/xml";
    return "application/octet-stream";
}

// Gives only the reason; sendMail puts the recipients before it and curl's own words after it.
std::string reasonOf(CURLcode code, const MailSettings& settings) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return "no se encontró el servidor de correo " + settings.server;
        case CURLE_COULDNT_CONNECT:
            return "no se pudo conectar con el servidor de correo " + settings.server + " en el puerto " +
                   std::to_string(settings.port);
        case CURLE_OPERATION_TIMEDOUT:
            return "el servidor de correo no respondió a tiempo";
        case CURLE_LOGIN_DENIED:
            return "el servidor de correo rechazó el usuario o la clave";
        case CURLE_PEER_FAILED_VERIFICATION:
            return "el certificado del servidor de correo no es válido o no es de confianza";
        case CURLE_SSL_CONNECT_ERROR:
            return "no se pudo establecer la conexión cifrada con el servidor de correo";
        case CURLE_USE_SSL_FAILED:
            return "el servidor de correo no ofrece conexión cifrada";
        case CURLE_SSL_CACERT_BADFILE:
            return "no se pudo leer el archivo de certificados " + settings.certificateAuthorities;
        case CURLE_READ_ERROR:
            return "no se pudo leer un archivo adjunto";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return "el servidor de correo no aceptó el envío";
        default:
            return "falló la comunicación con el servidor de correo";
    }
}

// Concurrent first senders wait here until the global initialisation has finished.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void sendMail(const MailSettings& settings, const MailMessage& message) {
    std::string to;
    for (const std::string& recipient : message.recipients) to += (to.empty() ? "" : ", ") + recipient;
    // Builds the error without throwing it, so each `throw` stays visible where it happens. `to`
    // is complete by now, so the text names the recipients; with none, the " a …" part is left
    // out.
    auto fail = [&](const std::string& reason) {
        return MailError{"No se pudo enviar el correo" + (to.empty() ? std::string{} : " a " + to) + ": " +
                         reason};
    };
    if (settings.server.empty()) throw fail("no está configurado el servidor de correo");
    if (settings.sender.empty()) throw fail("no está configurado el remitente del correo");
    if (message.recipients.empty()) throw fail("no se indicó el destinatario");
    // These values end up in header lines or SMTP commands, where a line break would end the line
    // and begin another. The body is not checked, since its line breaks belong to the text.
    for (const std::string* field : {&settings.server, &settings.sender, &settings.user, &message.subject}) {
        if (hasLineBreak(*field)) throw fail("un dato del correo contiene un salto de línea");
    }
    for (const std::string& recipient : message.recipients) {
        if (recipient.empty() || hasLineBreak(recipient) || recipient.find('@') == std::string::npos) {
            throw fail("la dirección \"" + recipient + "\" no es válida");
        }
    }
    if (settings.security == MailSecurity::None && !isLoopback(settings.server)) {
        throw fail("el correo sin cifrar solo se permite con un servidor de este mismo equipo");
    }
    // Opening each attachment now lets the error name the file; a read error during the transfer
    // has only a general text.
    for (const auto& attachment : message.attachments) {
        std::FILE* readable = std::fopen(attachment.c_str(), "rb");
        if (!readable) throw fail("no se pudo leer el archivo adjunto " + attachment.string());
        std::fclose(readable);
    }
    std::string password;
    if (!settings.passwordVariable.empty()) {
        const char* value = std::getenv(settings.passwordVariable.c_str());
        // A variable that is set but empty counts as missing, so a configured login is never tried
        // with a blank password.
        if (!value || !*value) {
            throw fail("la clave del correo no está en la variable de entorno " + settings.passwordVariable);
        }
        password = value;
    }

    initialiseOnce();
    std::unique_ptr<CURL, CurlCleanup> curl{curl_easy_init()};
    if (!curl) throw fail("no se pudo preparar el envío");
    CURL* c = curl.get();
    std::string host = settings.server.find(':') != std::string::npos && settings.server.front() != '['
                           ? "[" + settings.server + "]"
                           : settings.server;
    std::string url = std::string{settings.security == MailSecurity::Tls ? "smtps://" : "smtp://"} + host +
                      ":" + std::to_string(settings.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes the transfer fail when the server offers no encryption, instead of
    // going on in plain text.
    curl_easy_setopt(
        c, CURLOPT_USE_SSL,
        static_cast<long>(settings.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 also requires the certificate to match the host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.certificateAuthorities.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.certificateAuthorities.c_str());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.timeoutSeconds));
    // Gives up when less than one byte per second passes for timeoutSeconds. There is no limit on
    // the total time, so a large attachment may take longer as long as it keeps moving.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.timeoutSeconds));
    // The password variable decides whether there is a login at all; without one, `user` is
    // ignored.
    if (!settings.passwordVariable.empty()) {
        const std::string& user = settings.user.empty() ? settings.sender : settings.user;
        curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    std::string from = "<" + settings.sender + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    // The handle copies strings but not lists or MIME data, so `recipients`, `headers` and `mime`
    // must live until curl_easy_perform returns. These envelope addresses decide the delivery; the
    // To header is only what the reader sees.
    List recipients;
    for (const std::string& recipient : message.recipients) append(recipients, "<" + recipient + ">");
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    List headers;
    append(headers, dateHeader());
    append(headers, "From: " + settings.sender);
    append(headers, "To: " + to);
    append(headers, "Subject: " + headerText(message.subject));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeCleanup> mime{curl_mime_init(c)};
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, message.body.c_str(), message.body.size());
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    for (const auto& attachment : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Only the path is recorded here; the contents are read during the transfer, so the file
        // must still exist then.
        curl_mime_filedata(part, attachment.c_str());
        std::string name = attachment.filename().string();
        curl_mime_filename(part, name.c_str());
        curl_mime_type(part, contentType(attachment));
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        std::string reason = reasonOf(code, settings);
        // Not every failure fills the buffer; when it stays empty, curl's general text for the
        // code is used.
        std::string said = detail[0] ? detail : curl_easy_strerror(code);
        // The library's own words help whoever looks after the server; a password never shows.
        if (!password.empty()) {
            for (std::size_t at = said.find(password); at != std::string::npos; at = said.find(password)) {
                said.replace(at, password.size(), "***");
            }
        }
        throw fail(reason + " (" + said + ")");
    }
}

MailMessage pageSetMessage(const std::filesystem::path& index, std::vector<std::string> recipients,
                           std::string subject, std::string body) {
    MailMessage message{std::move(recipients), std::move(subject), std::move(body), {index}};
    for (const std::string& name : readPageIndex(index).metafiles) {
        std::filesystem::path page{name};
        std::error_code error;
        // The error_code overload keeps a failed lookup from throwing; it counts as not found.
        if (page.is_relative() && !std::filesystem::exists(page, error)) {
            // Only the file name is kept: "pages/p1.wmf" listed in "/tmp/r/index" is tried as
            // "/tmp/r/p1.wmf". If that is missing too, the listed name stays, and sendMail reports
            // it as an unreadable attachment.
            std::filesystem::path beside = index.parent_path() / page.filename();
            if (std::filesystem::exists(beside, error)) page = beside;
        }
        message.attachments.push_back(page);
    }
    return message;
}

}  // namespace report
