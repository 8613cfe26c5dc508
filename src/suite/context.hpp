#pragma once
// What every procedure of the suite works with on its own thread: its connection, the suite-wide
// values (GLO:, BRF:) as the option's own copy, the request and response pair, and the option
// whose windows it opens.
//
// GLO:FILTRADO and GLO:ORDEN hold statements, not texts: the condition that a search built keeps
// its typed text as a bound value all the way to the report that applies it.
//
// The values are declared once in the lists below; from the lists come the fields, their copy
// into and out of the process's store and the comparison that finds what an option changed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "runtime/db/connection.hpp"
#include "runtime/db/sql.hpp"
#include "runtime/ui/option.hpp"
#include "runtime/values/date.hpp"

namespace qvlq {
struct SelfServiceScope;
}

namespace suite {

// GLO:QCL, the classification queue: one entry per classification level.
struct QclEntry {
    int cns = 0;            // QCL:CNS priority; 0 = level not used
    std::string clasifica;  // QCL:CLASIFICA level name (a structure kind, or "Empleado")
    std::string desde;      // QCL:DESDE lowest code of the range
    std::string hasta;      // QCL:HASTA highest code of the range
    std::string campo;      // QCL:CAMPO qualified column, such as "EMP.CCOSTO"
    int orden_cns = 0;      // QCL:ORDEN_CNS committed priority, the sort key
    std::string nombre;     // QCL:NOMBRE display name (20 characters)
    std::uint8_t tipo = 0;  // QCL:TIPO non-zero: the kind's codes are held per company
    std::string prompt;     // QCL:PROMPT caption shown in the list (40 characters)
    std::string indicecia;  // QCL:INDICECIA name of the company level in a preset row
    friend bool operator==(const QclEntry&, const QclEntry&) = default;
};

// BRF:SELFSV, the employee whose visibility the self-service check is asked about.
struct SelfService {
    std::string empleado;  // employee code or table prefix
    friend bool operator==(const SelfService&, const SelfService&) = default;
};

// Suite-wide GLO: values: name, type, value at start, meaning.
#define SUITE_GLO_FIELDS(X)                                                                               \
    X(filtrado, db::Sql, {}, "GLO:FILTRADO condition that an options window or browse left")              \
    X(orden, db::Sql, {}, "GLO:ORDEN order list for the next report")                                     \
    X(qcl, std::vector<QclEntry>, {}, "GLO:QCL classification queue")                                     \
    X(qtx, std::vector<std::string>, {}, "GLO:QTX selection queue of keys handed to a procedure")         \
    X(ciausr, std::string, {}, "GLO:CIAUSR the user's company")                                           \
    X(compania, std::string, {}, "GLO:COMPANIA company of the movements written")                         \
    X(empresa, std::string, {}, "GLO:EMPRESA company name on headers")                                    \
    X(nit, std::string, {}, "GLO:NIT company tax number")                                                 \
    X(usuario, std::string, {}, "GLO:USUARIO user code")                                                  \
    X(motor, std::string, {}, "GLO:MOTOR database engine name")                                           \
    X(boton, std::string, std::string(255, ' '), "GLO:BOTON one-character flags; [239] is element 240")   \
    X(borra, std::string, {}, "GLO:BORRA \"S\" = remove the previous transfer file first")                \
    X(treg, std::int32_t, 0, "GLO:TREG progress percentage of long runs")                                 \
    X(bodega, std::string, {}, "GLO:BODEGA inventory warehouse")                                          \
    X(ano, std::string, {}, "GLO:ANO year of the inventory month asked about or moved, as digits")        \
    X(mes, std::string, {}, "GLO:MES month of that inventory month, two digits")                          \
    X(modulo, std::string, {}, "GLO:MODULO module code of the option being started")                      \
    X(cambios, std::int32_t, 0, "the change counter of GLO:GLO:QVARIA that brings the tree back")         \
    X(e_d, std::string, {}, "GLO:E_D employee range from")                                                \
    X(e_h, std::string, {}, "GLO:E_H employee range to")                                                  \
    X(indice, std::string, {}, "GLO:INDICE structure kind handed to a lookup")                            \
    X(variablealfa, std::string, {}, "GLO:VARIABLEALFA structure code for the assignment form")           \
    X(clasificaemp, std::string, {}, "GLO:CLASIFICAEMP employee classification of the assignment browse") \
    X(desdeemp, std::string, {}, "GLO:DESDEEMP employee the assignment browse starts from")               \
    X(input, std::string, {}, "GLO:INPUT text handed to the voucher library")                             \
    X(ouput, std::string, {}, "GLO:OUPUT text handed to the voucher library")                             \
    X(nmbemp, std::string, {}, "GLO:NMBEMP employee display name of the row being printed")               \
    X(rpmto, std::string, {}, "GLO:RPMTO group-break key of the current report row")                      \
    X(descpmto, std::string, {}, "GLO:DESCPMTO its description")                                          \
    X(camrpmto, std::string, {}, "GLO:CAMRPMTO its field list")                                           \
    X(string99, std::string, {}, "GLO:STRING99 first 20 characters of that list")                         \
    X(filtro_self, std::string, {}, "GLO:FILTRO_SELF self-service condition on delivery lines")           \
    X(pathdll, std::string, {}, "GLO:PATHDLL folder of the external voucher libraries")                   \
    X(formatofecha, std::string, "@d6.", "GLO:FORMATOFECHA the suite's date picture")                     \
    X(w_ccosto, std::string, {}, "GLO:W_CCOSTO cost centre from, for the voucher library")                \
    X(nomccj, std::string, {}, "GLO:NOMCCJ cost centre to, for the voucher library")                      \
    X(trcindicecia, std::string, {}, "GLO:TRCINDICECIA structure kind that identifies the company")       \
    X(activaemprestruc, std::uint8_t, 0, "GLO:ACTIVAEMPRESTRUC 1 = companies by that structure kind")     \
    X(cia_trc_d, std::string, {}, "GLO:CIA_TRC_D company-code range from, of that kind")                  \
    X(cia_trc_h, std::string, {}, "GLO:CIA_TRC_H company-code range to")                                  \
    X(f_inicial, values::Date, {}, "GLO:F_INICIAL period start handed to the voucher library")            \
    X(f_final, values::Date, {}, "GLO:F_FINAL period end handed to the voucher library")                  \
    X(f_cierre, values::Date, {}, "GLO:F_CIERRE delivery date handed to the voucher library")             \
    X(tmp, std::string, {}, "GLO:TMP voucher kind handed to the voucher library")

// BRF: system settings of the suite.
#define SUITE_BRF_FIELDS(X)                                                                 \
    X(usuario, std::string, {}, "BRF:USUARIO user code")                                    \
    X(aplicacion, std::string, "QVDT", "BRF:APLICACION application code")                   \
    X(proceso, std::string, {}, "BRF:PROCESO key of the procedure that opened last")        \
    X(grupo, std::string, {}, "BRF:GRUPO the user's group")                                 \
    X(compania, std::string, {}, "BRF:COMPANIA company code")                               \
    X(a_adi, std::uint8_t, 0, "BRF:A_ADI right to add in the current procedure")            \
    X(a_mod, std::uint8_t, 0, "BRF:A_MOD right to change")                                  \
    X(a_bor, std::uint8_t, 0, "BRF:A_BOR right to delete")                                  \
    X(a_veronly, std::uint8_t, 0, "BRF:A_VERONLY right to view")                            \
    X(destino, std::string, {}, "BRF:DESTINO report destination")                           \
    X(tmpfile, std::string, {}, "BRF:TMPFILE base name of report output files")             \
    X(logo, std::string, {}, "BRF:LOGO logo image of reports")                              \
    X(genprint, std::string, {}, "BRF:GENPRINT printer chosen")                             \
    X(ncopias, std::int32_t, 1, "BRF:NCOPIAS copies")                                       \
    X(landscape, std::uint8_t, 0, "BRF:LANDSCAPE 1 = landscape")                            \
    X(fuente, std::string, {}, "BRF:FUENTE font override of reports")                       \
    X(ocultaarbol, std::string, {}, "BRF:OCULTAARBOL \"1\" = hide the tree after starting") \
    X(cnfopcion, std::string, {}, "BRF:CNFOPCION version text of the security caption")     \
    X(selfsv, SelfService, {}, "BRF:SELFSV employee asked about by the self-service check")

#define SUITE_DECLARE_FIELD(name, type, initial, meaning) type name = initial;

struct Glo {
    SUITE_GLO_FIELDS(SUITE_DECLARE_FIELD)
    friend bool operator==(const Glo&, const Glo&) = default;
};

struct Brf {
    SUITE_BRF_FIELDS(SUITE_DECLARE_FIELD)
    friend bool operator==(const Brf&, const Brf&) = default;
};

// GLOBALREQUEST values.
enum Request : int {
    NoRequest = 0,
    InsertRecord = 1,
    ChangeRecord = 2,
    DeleteRecord = 3,
    SelectRecord = 4,
    ViewOnly = 6
};
// GLOBALRESPONSE values.
enum Response : int { NoResponse = 0, RequestCompleted = 1, RequestCancelled = 2 };

class Context {
  public:
    Context(ui::Option& option, db::Connection& connection) : option_{option}, db_{connection} {}
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    ui::Option& option() { return option_; }
    db::Connection& db() { return db_; }
    virtual Glo& suiteGlo() = 0;
    // Tells the user of a read that failed where the reader goes on without what it would have
    // read (the rows of a list, a description); false when nobody tells it, and the reader lets
    // the failure pass on.
    virtual bool tellFailedRead(const db::Error&) { return false; }

    Brf brf;
    int globalRequest = NoRequest;    // GLOBALREQUEST
    int globalResponse = NoResponse;  // GLOBALRESPONSE

    // The option's record buffer of a table: what a lookup leaves chosen and a called procedure
    // finds primed by its caller. An empty record until somebody writes it.
    template <typename Record>
    Record& buffer() {
        auto& slot = buffers_[std::type_index{typeid(Record)}];
        if (!slot) slot = std::make_shared<Record>();
        return *static_cast<Record*>(slot.get());
    }

    // Which employees the option's user may see, read on the first self-service check and kept
    // for the rest of the option (O_VERSELFSV runs once per row of a list).
    std::shared_ptr<qvlq::SelfServiceScope> selfServiceScope;

  private:
    ui::Option& option_;
    db::Connection& db_;
    std::map<std::type_index, std::shared_ptr<void>> buffers_;
};

}  // namespace suite
