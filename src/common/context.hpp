#pragma once
// The module's view of one option: the suite's context plus the module-wide values.
//
// Each option starts with a copy of the process's values, taken when it starts, and works on
// that copy only; whatever it changes goes back, under a lock, to the process's copy at every
// step of its windows and when it ends. So the next option opens with what the last one left,
// and no option has its period, filter or selection changed under it while it runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "suite/context.hpp"

namespace qvdt {

// QESTRU: one structure code chosen for a delivery run by structure.
struct Qestru {
    std::string indice;  // QESTRU:INDICE structure kind
    std::string codigo;  // QESTRU:CODIGO structure code
    friend bool operator==(const Qestru&, const Qestru&) = default;
};

// Module-wide values: name, type, value at load, meaning.
#define QVDT_GLO_FIELDS(X)                                                                           \
    X(fch_ini, values::Date, {}, "GLO:FCH_INI start of the chosen delivery period")                  \
    X(fch_fnl, values::Date, {}, "GLO:FCH_FNL end of that period")                                   \
    X(fch_etg, values::Date, {}, "GLO:FCH_ETG delivery date of the controls generated or printed")   \
    X(vrf_emr, std::uint8_t, 0, "GLO:VRF_EMR 1 = count earlier employments in the minimum days")     \
    X(dte_d, std::string, {}, "GLO:DTE_D element range from of a delivery run and its reports")      \
    X(dte_h, std::string, {}, "GLO:DTE_H element range to")                                          \
    X(clase_dota_d, std::string, {}, "GLO:CLASE_DOTA_D element range from of the element reports")   \
    X(clase_dota_h, std::string, {}, "GLO:CLASE_DOTA_H element range to")                            \
    X(cco_ini, std::string, {}, "GLO:CCO_INI cost-centre range from")                                \
    X(cco_fnl, std::string, {}, "GLO:CCO_FNL cost-centre range to")                                  \
    X(ofi_ini, std::string, {}, "GLO:OFI_INI office range from")                                     \
    X(ofi_fnl, std::string, {}, "GLO:OFI_FNL office range to")                                       \
    X(tip_inf, std::string, {}, "GLO:TIP_INF report kind chosen")                                    \
    X(clasif_dte, std::string, {}, "GLO:CLASIF_DTE classification level or employee order")          \
    X(desde, std::string, {}, "GLO:DESDE code range from of the definitions report")                 \
    X(hasta, std::string, {}, "GLO:HASTA code range to")                                             \
    X(salto, std::uint8_t, 0, "GLO:SALTO 1 = page break per group")                                  \
    X(retirados, std::uint8_t, 0, "GLO:RETIRADOS 1 = include retired employees")                     \
    X(ctl_ent, std::uint8_t, 0, "GLO:CTL_ENT delivery-control option of the classified reports")     \
    X(por_empleado, std::uint8_t, 0, "GLO:POR_EMPLEADO 1 = classified report per employee")          \
    X(resumidotalla, std::uint8_t, 0, "GLO:RESUMIDOTALLA 1 = summary by size")                       \
    X(apenmb, std::string, {}, "GLO:APENMB surname and name of the employee shown")                  \
    X(codigo_estruc, std::string, {}, "GLO:CODIGO_ESTRUC structure code chosen for assignments")     \
    X(clasif_tpasig, std::string, "Todos", "GLO:CLASIF_TPASIG assignment-type filter")               \
    X(claestru, std::string, " ", "GLO:CLAESTRU \"1\" = controls per structure code")                \
    X(qestru, std::vector<Qestru>, {}, "QESTRU structure codes of a run by structure")               \
    X(ultsalario, double, 0, "GLO:ULTSALARIO salary found by the last salary-cap check")             \
    X(traninvsalida, std::string, {}, "GLO:TRANINVSALIDA inventory transaction of issues")           \
    X(traninvdevolu, std::string, {}, "GLO:TRANINVDEVOLU inventory transaction of returns")          \
    X(desde_entrega, std::uint8_t, 0, "GLO:DESDE_ENTREGA 1 = vouchers from the per-employee window") \
    X(rutafoto, std::string, {}, "GLO:RUTAFOTO folder of the employees' photographs")                \
    X(verfoto, std::string, {}, "GLO:VERFOTO \"S\" / \"N\" the user may see photographs")            \
    X(rutaarchivo, std::string, {}, "GLO:RUTAARCHIVO file about to be opened in its program")        \
    X(nombreasc, std::string, {}, "GLO:NOMBREASC name of a report's text file")                      \
    X(tiporecibo, std::string, {}, "GLO:TIPORECIBO voucher kind, \"Original\" or \"Copia\"")         \
    X(observacion, std::string, {}, "GLO:OBSERVACION remark printed on vouchers")                    \
    X(totpag, std::int32_t, 0, "GLO:TOTPAG total pages of the catalogue listing")                    \
    X(orden_dll, std::string, {}, "GLO:ORDEN_DLL order list for the external voucher library")       \
    X(arhsiesa, std::string, {}, "GLO:ARHSIESA path and name of the SIESA transfer file")

struct Glo : suite::Glo {
    QVDT_GLO_FIELDS(SUITE_DECLARE_FIELD)
    friend bool operator==(const Glo&, const Glo&) = default;
};

// The process's copy of the values and where the database is: one per process, locked.
class Process {
  public:
    static Process& instance();

    void setDatabase(std::string target) { database_ = std::move(target); }
    const std::string& database() const { return database_; }

    // A copy of the values as the last option left them.
    void snapshot(Glo& glo, suite::Brf& brf) const;
    // Writes to the process's copy each value that differs between `before` and `after`.
    void publish(const Glo& before, const Glo& after, const suite::Brf& brfBefore,
                 const suite::Brf& brfAfter);
    // Sets values directly (at start-up, and in tests).
    void set(const Glo& glo, const suite::Brf& brf);

  private:
    mutable std::mutex mutex_;
    std::string database_;
    Glo glo_;
    suite::Brf brf_;
};

class Context : public suite::Context {
  public:
    Context(ui::Option& option, db::Connection& connection);
    ~Context() override;

    suite::Glo& suiteGlo() override { return glo; }
    // In the stop dialog, in the full form with the table the statement names.
    bool tellFailedRead(const db::Error& error) override;
    // Sends what this option changed to the process's copy.
    void publish();

    Glo glo;

  private:
    Glo publishedGlo_;
    suite::Brf publishedBrf_;
};

using Procedure = std::function<void(Context&)>;

// Starts a procedure as a menu option on a thread of its own, with its own connection and values.
int startProcedure(const std::string& key, Procedure procedure);
// Runs a procedure on the calling thread (which must not be running an option already).
void runProcedure(const std::string& key, const Procedure& procedure);

}  // namespace qvdt
