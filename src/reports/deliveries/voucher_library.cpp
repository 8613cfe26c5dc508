/*
 * Hands a voucher run to an external shared library and calls it. The format name is turned into
 * two candidate file names and one procedure name; the hand-over values are then set in ctx.glo,
 * copied into strings, and exposed as plain C pointers through a thread-local pointer. The
 * library's procedure takes no arguments and reads them back through dotacion_voucher_run() while
 * it runs. The strings, the pointer and the loaded library all live just around that one call.
 */
#include "reports/deliveries/voucher_library.hpp"

#include <dlfcn.h>

#include <filesystem>

#include "reports/deliveries/voucher_library.h"
#include "runtime/values/text.hpp"

namespace {
// The values of the call in progress on this thread.
thread_local const DotacionVoucherRun* currentRun = nullptr;
}  // namespace

// C linkage keeps the name unmangled, so the library's undefined symbol can bind to it.
extern "C" const DotacionVoucherRun* dotacion_voucher_run(void) {
    return currentRun;
}

namespace qvdt::vouchers {

namespace {

// The order list "DLE.A,DLE.B" as a statement part, for GLO:ORDEN during the call.
db::Sql orderOf(std::string_view list) {
    // Splits at commas, clips each piece and skips blank ones: "DLE.A, ,DLE.B" gives the two
    // identifiers DLE.A and DLE.B. An empty list gives an empty column list.
    std::vector<db::Sql> columns;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view column = values::clip(list.substr(start, comma - start));
        if (!column.empty()) columns.push_back(db::Sql::identifier(column));
        start = comma + 1;
    }
    return db::Sql::join(columns, ",");
}

class Library {
  public:
    // RTLD_NOW resolves the library's function symbols while loading, so one that can't be
    // resolved shows up here as a null handle and not in the middle of the call. RTLD_LOCAL keeps
    // its symbols from serving libraries loaded later.
    explicit Library(const std::string& file) : handle_{dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)} {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    using Procedure = long (*)();
    Procedure procedure(const std::string& name) const {
        return handle_ ? reinterpret_cast<Procedure>(dlsym(handle_, name.c_str())) : nullptr;
    }

  private:
    void* handle_;
};

}  // namespace

std::optional<std::pair<std::string, std::string>> libraryFiles(std::string_view folder,
                                                                std::string_view format) {
    std::string name{values::clip(format)};
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::nullopt;
    std::string base{values::clip(folder)};
    // Folder "/v" and format "acme" give "/v/acme.DLL" and "/v/ACME.DLL". A blank folder gets no
    // slash, which leaves the name relative instead of pointing at the root.
    if (!base.empty() && base.back() != '/') base += '/';
    return std::make_pair(base + name + ".DLL", base + values::upper(name) + ".DLL");
}

std::string libraryProcedure(std::string_view format) {
    return values::upper(values::clip(format)) + "_F";
}

LibraryCall callVoucherLibrary(Context& ctx, std::string_view format, long lastResult) {
    LibraryCall call;
    call.result = lastResult;

    // Only orden is put back at the end; the other hand-over values set below stay in ctx.glo
    // after the call.
    db::Sql savedOrder = ctx.glo.orden;
    ctx.glo.orden = orderOf(ctx.glo.orden_dll);
    ctx.glo.f_inicial = ctx.glo.fch_ini;
    ctx.glo.f_final = ctx.glo.fch_fnl;
    ctx.glo.f_cierre = ctx.glo.fch_etg;
    ctx.glo.input = ctx.glo.dte_d;
    ctx.glo.ouput = ctx.glo.dte_h;
    ctx.glo.camrpmto = ctx.glo.observacion;
    ctx.glo.tmp = ctx.glo.tiporecibo;
    if (!values::clip(ctx.glo.cco_ini).empty()) {
        ctx.glo.w_ccosto = ctx.glo.cco_ini;
        ctx.glo.nomccj = ctx.glo.cco_fnl;
    }

    auto files = libraryFiles(ctx.glo.pathdll, format);
    if (files) {
        call.file = files->first;
        // With an error_code, exists() answers false on a file system error instead of throwing.
        // The name as written wins, and the upper-case one is tried only when the first is absent.
        std::error_code error;
        if (!std::filesystem::exists(call.file, error) && std::filesystem::exists(files->second, error))
            call.file = files->second;
        if (std::filesystem::exists(call.file, error)) {
            Library library{call.file};
            if (Library::Procedure procedure = library.procedure(libraryProcedure(format))) {
                auto text = [](std::string_view t) { return std::string{values::clip(t)}; };
                // Owns the text that run points into, so t has to outlive the call. The
                // initialisers go by position and must follow the order of the fields; orden takes
                // the original list from orden_dll, not the statement part built above.
                struct Texts {
                    std::string f_inicial, f_final, f_cierre, e_d, e_h, input, ouput, camrpmto, tmp, w_ccosto,
                        nomccj, filtrado, orden, database, usuario, compania;
                } t{ctx.glo.f_inicial.iso(), ctx.glo.f_final.iso(),
                    ctx.glo.f_cierre.iso(),  text(ctx.glo.e_d),
                    text(ctx.glo.e_h),       text(ctx.glo.input),
                    text(ctx.glo.ouput),     text(ctx.glo.camrpmto),
                    text(ctx.glo.tmp),       text(ctx.glo.w_ccosto),
                    text(ctx.glo.nomccj),    ctx.glo.filtrado.render(ctx.db().dialect()),
                    text(ctx.glo.orden_dll), Process::instance().database(),
                    text(ctx.glo.usuario),   text(ctx.glo.ciausr)};
                DotacionVoucherRun run{DOTACION_VOUCHER_RUN_VERSION,
                                       t.f_inicial.c_str(),
                                       t.f_final.c_str(),
                                       t.f_cierre.c_str(),
                                       t.e_d.c_str(),
                                       t.e_h.c_str(),
                                       t.input.c_str(),
                                       t.ouput.c_str(),
                                       t.camrpmto.c_str(),
                                       t.tmp.c_str(),
                                       t.w_ccosto.c_str(),
                                       t.nomccj.c_str(),
                                       t.filtrado.c_str(),
                                       t.orden.c_str(),
                                       t.database.c_str(),
                                       t.usuario.c_str(),
                                       t.compania.c_str()};
                // Set just for the call, because run and its strings end with this block.
                currentRun = &run;
                call.result = procedure();
                currentRun = nullptr;
                call.called = true;
            }
        }
    } else {
        // The name was refused, so nothing is looked up or loaded; this text only lets the caller
        // name the file in its message.
        call.file = std::string{values::clip(ctx.glo.pathdll)} + std::string{values::clip(format)} + ".DLL";
    }
    ctx.glo.orden = savedOrder;
    return call;
}

}  // namespace qvdt::vouchers
