#pragma once
// The suite's system functions: rights, control and field rules, help, the audit log and the
// calendar. Rights are denied unless granted. Safe to call from any option's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/export.hpp"
#include "runtime/report/page.hpp"
#include "suite/context.hpp"

namespace brf55 {

// The key of a PRM row that grants every key of its application (the grant of the user who
// created the database).
inline constexpr std::string_view kEveryKey = "*";

// O_VERIFI: whether the user holds the right named by `key` (a procedure key, a tree row key in
// upper case, or "BRF045"), as a user or through the user's group (USU:GRUPO), by a PRM row of
// that key or of kEveryKey. Keys compare without regard to case or accents. The user's own rows
// prevail over the group's, and a row of the key over a row of every key. When granted, the
// holder's four rights are left in ctx.brf (A_ADI, A_MOD, A_BOR, A_VERONLY); a refusal leaves
// them as they were.
bool o_verifi(suite::Context& ctx, std::string_view user, std::string_view application, std::string_view key);

// LEERSPR: "1" when the procedure has control rules (or the tree filters its rows), else "0".
std::string leerspr(suite::Context& ctx, std::string_view application, std::string_view procedure);

// LEERSCC: the rule of one control for the group: two characters, SCCNOEJEC then SCCVER
// ("1D" disable, "1 " hide, "2D" disable while changing); "  " when there is none. A rule of the
// group prevails over the rule for every group (SCC:GRUPO blank). Procedure and control names
// compare without regard to case.
std::string leerscc(suite::Context& ctx, std::string_view application, std::string_view procedure,
                    std::string_view control, std::string_view group);

// LEERSFL: a table's rights (SFL): characters 1 to 18 the audit label, 19 to 21 flags (field
// rules on, per group, table locked); 21 blanks for a table without a row.
std::string leersfl(suite::Context& ctx, std::string_view file);

// LEERSFC: one field's rule for the group (SFC: prompt, then the five flags); the group's own
// rule prevails over the common one (blank group); `found` false when there is neither.
struct FieldRule {
    std::string prompt;
    bool disable = false, notRequired = false, required = false, hide = false, disableOnChange = false;
    bool found = false;
};
FieldRule leersfc(suite::Context& ctx, std::string_view file, std::string_view control,
                  std::string_view group);

// MAKELOG: one audit entry with a record image (action 9 = before the change, else the request).
// Runs inside the caller's transaction, so the entry commits with the change it records.
void makelog(suite::Context& ctx, std::string_view label, std::string_view file, std::string_view image,
             std::uint8_t action, std::string_view user, values::Date date, values::Time time);

// O_TRAERTF: shows the help of a procedure, the AYD row of (application, module, help key), in a
// window of its own, modal to the caller. A user who holds the right "BRF045" may write or
// change the text there and store it.
void o_traertf(suite::Context& ctx, std::string_view helpKey, std::string_view application,
               std::string_view module, std::string_view procedure);

// One field of a form that takes field rules: its entry's control name and the table's file code.
struct FieldEntry {
    std::string control;  // "?DLE:CNT_ETG"
    std::string file;     // "DLE"
};

// BRF045: the security-definition window of the procedure in ctx.brf.proceso (application
// ctx.brf.aplicacion). The user chooses a group (or every group) and, per control of `controls`
// and per field of `fields`, "Ocultar", "Deshabilitar", "Deshabilitar al Cambiar" or none; on
// "Guardar" the rules are stored together: control rules in SCC (and SPR marks the procedure as
// having rules), field rules in SFC (and SFL switches the table's field rules on, per group when
// a group has one). Rules of controls the user did not touch stay as they were.
void brf045(suite::Context& ctx, const std::vector<std::string>& controls,
            const std::vector<FieldEntry>& fields = {});

// O_CALENDAR: the date the user picks, starting at `start`; `start` itself when cancelled.
values::Date o_calendar(suite::Context& ctx, values::Date start = {});

// Report output: the device a report goes to, the numbering of its pages, its mail and the export
// of its rows.

// O_GETDEV: the output device dialog. The user chooses where the report goes: "" the preview (the
// default, which needs no printer), "Impresora" the printer at once, "Disco" a PDF with selectable
// text, "Archivo" the report text file, "MetaFile" the page metafiles with their index, "Email"
// those pages by mail; the base name of its files, the printer and the copies, the orientation,
// a font for every text of the report, and the logo (the setting "Rpt:Logo" until one is chosen).
// The choice is left in ctx.brf (DESTINO, TMPFILE, GENPRINT, NCOPIAS, LANDSCAPE, FUENTE, LOGO),
// where the next report of the process finds it, and GLOBALREQUEST is 0. A cancelled choice
// leaves GLOBALREQUEST 2 and ctx.brf as it was.
void o_getdev(suite::Context& ctx);

// The font that BRF:FUENTE names ("Tahoma,9": family and points); nullopt when it is blank or
// malformed, and the report keeps its own fonts.
std::optional<report::Font> chosenFont(std::string_view fuente);

// CONTEOPAGINAS: writes the page's number and the number of pages into its placeholder
// "Pagina xxxxx de xxxxx"; a page without it is left alone.
void conteopaginas(report::Page& page, int total, int number);

// O_ENVIARMAIL: asks for the recipients and the subject, then mails the page set that the index
// file lists (the index first, then its metafiles). Server, port, security ("STARTTLS", "TLS" or
// "NINGUNA", which only this machine's own server accepts), sender and login are the settings
// "Brf:MailServidor", "Brf:MailPuerto", "Brf:MailSeguridad", "Brf:MailRemitente" and
// "Brf:MailUsuario"; the password is read from the environment variable that "Brf:MailClaveVar"
// names, and "Brf:MailCertificados" may name a file of trusted certificates. Certificates are
// always verified. True when the server took the message; a mail that cannot be sent is told to
// the user, and so is a cancelled one.
bool o_enviarmail(suite::Context& ctx, std::string_view company, std::string_view indexFile,
                  std::string_view process);

// One column of an export: its number (from 1), its heading, its width (100) and the display
// picture of its values ("@s12", "@n10.2", "@d6.").
struct ExportColumnEntry {
    int number = 0;
    std::string heading;
    int width = 100;
    std::string picture;
};

// BRF55:WINEXPEXCEL: the export window of a report's rows. The user chooses one of the formats
// that the options list names (its eighth line, "HTML|EXCEL|WORD|ASCII|XML|") and the file, whose
// name starts as `fileBase` with the format's extension; the columns that its first line lists
// ("1,2,3,") are written, with the rows as the report printed them. A file that cannot be written
// is told and the window stays open for another name.
void winexpexcel(suite::Context& ctx, const std::vector<ExportColumnEntry>& columns,
                 const std::vector<std::vector<report::ExportCell>>& rows,
                 const std::vector<std::string>& options, std::string_view title, std::string_view fileBase);

}  // namespace brf55
