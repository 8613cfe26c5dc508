// NOM02866R and NOM02866R2 as reports of the module: the clerk chooses where the vouchers go,
// their pages are made, and an original's marks and movements are written once the pages have
// gone where they were sent, before the preview or the printer shows them.

#include "common/one_row_report.hpp"
#include "common/pass_through.hpp"
#include "common/report_shell.hpp"
#include "reports/deliveries/normal_voucher.hpp"
#include "reports/deliveries/personal_voucher.hpp"
#include "reports/deliveries/voucher_rules.hpp"
#include "runtime/db/records.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/siblings/date_in_words.hpp"
#include "suite/tables/structure.hpp"

namespace qvdt {

namespace {

using vouchers::Feed;
using vouchers::VoucherEffects;

Feed feedOf(ReportShell& shell) {
    return {[&shell] { return shell.next(); },
            [&shell](const std::string& text) { shell.progress().setText(text); },
            [&shell](const report::TextLine& line) { shell.textLine(line); }};
}

void tellNothingChanged(Context& ctx) {
    ui::message(ctx.option(),
                ui::Message{"No se marcó ningún recibo como entregado ni se movió el inventario.", "Atencion",
                            ui::Icon::Exclamation});
}

// Makes the pages with `feed`, then writes what the original changes and gives the pages out.
template <typename Work>
void runVouchers(Context& ctx, ReportShell& shell, VoucherEffects& effects, Work&& work) {
    try {
        if (!overLogoRow(ctx, work)) return;
    } catch (const db::Error& error) {
        stopForStatement(ctx, error, StopForm::WithoutTable);
        if (!effects.empty()) tellNothingChanged(ctx);
        return;
    }
    bool changes = !effects.empty();
    bool done = shell.finish([&] {
        if (!changes) return true;
        return unitOfWork(ctx, StopForm::Full, "DLE", [&] { effects.commit(ctx); });
    });
    if (!done && changes) tellNothingChanged(ctx);
}

// The delivery date in words, as the vouchers print it.
std::string dateInWords(const Context& ctx) {
    return qvco9::fecha_letras(ctx.glo.fch_etg, 1);
}

}  // namespace

void Nom02866R(Context& ctx) {
    ReportShell shell{
        ctx, ReportProfile{"nom02866r", "Comprobante de Entrega",
                           "#REPORT,AT(354,979,7781,9844),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,219)"}};
    if (!shell) return;
    // A company or city that cannot be read is told, and the voucher says no place.
    suite::Epr company = readOrStop(ctx, StopForm::Full, "EPR", false, [&] {
                             return db::fetch<suite::Epr>(ctx.db(), {ctx.glo.ciausr});
                         }).value_or(suite::Epr{});
    suite::Ciu city = readOrStop(ctx, StopForm::Full, "CIU", false, [&] {
                          return db::fetch<suite::Ciu>(ctx.db(), {company.ciudad});
                      }).value_or(suite::Ciu{});
    std::string place = vouchers::placeAndDate(city.nombre, dateInWords(ctx));

    report::Run& run = shell.start(vouchers::normalLayout(!values::clip(ctx.glo.trcindicecia).empty()));
    shell.progress().setText({});
    VoucherEffects effects;
    Feed feed = feedOf(shell);
    runVouchers(ctx, shell, effects, [&] { vouchers::feedNormal(ctx, run, effects, place, feed); });
}

void Nom02866R2(Context& ctx) {
    ReportShell shell{ctx,
                      ReportProfile{"nom02866r2", "Comprobante de Entrega Personalizado",
                                    "#REPORT,AT(198,10,7750,10990),PAPER(PAPER:LETTER)#DETAIL,AT(,,,188)"}};
    if (!shell) return;
    vouchers::PersonalSettings settings = vouchers::readPersonalSettings(ctx);
    std::string date = dateInWords(ctx);

    report::Run& run = shell.start(vouchers::personalLayout());
    shell.progress().setText({});
    VoucherEffects effects;
    Feed feed = feedOf(shell);
    runVouchers(ctx, shell, effects,
                [&] { vouchers::feedPersonal(ctx, run, effects, settings, date, feed); });
}

}  // namespace qvdt
