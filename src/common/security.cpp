/*
 * Ties a window to the rights and control rules that brf55 answers for its procedure key. The
 * constructor checks the right and takes the pending request; run() does nothing when the right
 * was refused, and otherwise applies the control rules as the window opens. The controls that
 * rules hide or disable are remembered, and showAllowed() and enableAllowed() consult them, so
 * window logic must go through these two for a rule to hold. The controls listed at opening also
 * go to the security definition.
 */
#include "common/security.hpp"

#include <cctype>
#include <cstdlib>

#include "common/module.hpp"
#include "common/pass_through.hpp"
#include "runtime/ui/dialogs.hpp"
#include "runtime/values/text.hpp"
#include "suite/services/brf55.hpp"

namespace qvdt {
namespace {

// What a stored rule (LEERSCC's answer) does to its control in a window opened with `request`.
RuleEffect ruleEffect(const std::string& rule, int request) {
    // Missing characters read as blanks, so short rules need no special case: "1" hides, "1d"
    // disables, "2x" disables only under ChangeRecord, and "2" alone or an empty rule does
    // nothing.
    char kind = !rule.empty() ? rule[0] : ' ';
    char see = rule.size() > 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(rule[1]))) : ' ';
    if (kind == '1') return see == 'D' ? RuleEffect::Disable : RuleEffect::Hide;
    if (kind == '2' && request == suite::ChangeRecord && see != ' ') return RuleEffect::Disable;
    return RuleEffect::None;
}

}  // namespace

std::string helpKey(const std::string& procedureKey) {
    std::string key = procedureKey;
    for (char& c : key)
        if (c == ':') c = '_';
    return key;
}

RuleEffect storedRuleEffect(Context& ctx, const std::string& key, const std::string& control, int request) {
    // atoi gives 0 for an empty or non-numeric flag, which therefore counts as having no control
    // rules.
    if (std::atoi(brf55::leerspr(ctx, ctx.brf.aplicacion, key).c_str()) != 1) return RuleEffect::None;
    return ruleEffect(brf55::leerscc(ctx, ctx.brf.aplicacion, key, control, ctx.brf.grupo), request);
}

// The base class is initialised first and gets a copy of the key; only afterwards is the key moved
// into key_.
SecuredWindow::SecuredWindow(Context& ctx, std::string key, std::string title,
                             std::vector<std::string> ruleControls)
    : ui::Window{ctx.option(), std::move(title), key},
      ctx_{ctx},
      key_{std::move(key)},
      ruleControls_{std::move(ruleControls)} {
    Module::instance().globalErrors().setProcedureName(key_);
    // A statement that fails where the window's own handling does not take it is told, and the
    // window stays.
    onFailure([this](const std::exception& failure) { return tellFailedStatement(ctx_, failure); });
    // The request is taken and reset here, so that a window opened later does not inherit it; from
    // now on request_ holds it.
    request_ = ctx.globalRequest;
    ctx.globalRequest = suite::NoRequest;
    ctx.globalResponse = suite::NoResponse;
    ctx.brf.proceso = key_;
    granted_ = brf55::o_verifi(ctx, ctx.brf.usuario, ctx.brf.aplicacion, key_);
    if (!granted_) return;
    // Summed once at opening, so later changes to these shared fields do not alter what
    // requestFor() answers. A sum of 0 means view only.
    rights_ = static_cast<std::uint8_t>(ctx.brf.a_adi + ctx.brf.a_mod + ctx.brf.a_bor + ctx.brf.a_veronly);
}

SecuredWindow::~SecuredWindow() {
    Module::instance().globalErrors().setProcedureName({});
}

void SecuredWindow::run(ui::Node layout, ui::Handler opened) {
    if (!granted_) return;
    // The rules come before the window's own handler, so that its calls to showAllowed() and
    // enableAllowed() already find the ruled controls.
    onOpened([this, opened = std::move(opened)] {
        applyControlRules();
        if (opened) opened();
    });
    onKey(ui::KeyCode::AltF11, [this] { showHelp(); });
    onKey(ui::KeyCode::AltF12, [this] { offerSecurityDefinition(); });
    ui::Window::run(std::move(layout));
}

void SecuredWindow::applyControlRules() {
    controlQueue_.clear();
    if (ruleControls_.empty()) return;
    std::string flag = brf55::leerspr(ctx_, ctx_.brf.aplicacion, key_);
    bool rulesOn = std::atoi(flag.c_str()) == 1;
    for (const std::string& control : ruleControls_) {
        // Queued even when rules are off, since the security definition needs the whole list to
        // work on.
        controlQueue_.push_back(control);
        if (!rulesOn) continue;
        switch (
            ruleEffect(brf55::leerscc(ctx_, ctx_.brf.aplicacion, key_, control, ctx_.brf.grupo), request_)) {
            case RuleEffect::Hide:
                hide(control);
                ruledHidden_.insert(values::upper(control));
                break;
            case RuleEffect::Disable:
                disable(control);
                ruledDisabled_.insert(values::upper(control));
                break;
            case RuleEffect::None:
                break;
        }
    }
}

// Names are put in upper case here and when stored, so a rule holds however the caller writes the
// control's name.
void SecuredWindow::showAllowed(const std::string& control, bool on) {
    show(control, on && !ruledHidden_.contains(values::upper(control)));
}

void SecuredWindow::enableAllowed(const std::string& control, bool on) {
    enable(control, on && !ruledDisabled_.contains(values::upper(control)));
}

void SecuredWindow::showHelp() {
    std::string key = helpKey(key_);
    if (values::clip(key).empty()) return;
    brf55::o_traertf(ctx_, key, ctx_.brf.aplicacion, "QVDT", key_);
}

void SecuredWindow::offerSecurityDefinition() {
    ui::Message question{"Define Seguridad en QVDT| para el Procedimiento :| ? " + key_,
                         "QVDT VERSION " + std::string{values::clip(ctx_.brf.cnfopcion)},
                         ui::Icon::Information, ui::Answer::Yes | ui::Answer::Cancel, ui::Answer::Cancel};
    if (ui::message(ctx_.option(), question) != ui::Answer::Yes) return;
    // Set again because another procedure may have left its own key there since this window
    // opened.
    ctx_.brf.proceso = key_;
    if (!brf55::o_verifi(ctx_, ctx_.brf.usuario, ctx_.brf.aplicacion, "BRF045")) return;
    brf55::brf045(ctx_, controlQueue_, fieldQueue_);
}

}  // namespace qvdt
